/* VelkImage: loads, saves, rotates and describes picture files.
 *
 * Call VelkInit first and VelkFree last. In between, any thread may call any function; the library serves one call at
 * a time, on the caller's thread, and starts none of its own. No function throws or raises a signal, and only
 * MySaveImgFile prints: one message on standard error when it may not replace an existing file. Whatever goes
 * wrong (a missing, damaged or hostile file, a null pointer, a stale handle, no memory, no VelkInit) gives the
 * function's failure result: false, 0 or an empty text.
 *
 * Strings passed in stay the caller's, and null is the empty string. A string result goes into a variable that must
 * hold null or a string from this library, which is freed; the caller frees the result (see <velk/platform.h>). */
#ifndef VELK_IMAGE_H
#define VELK_IMAGE_H

#include <velk/platform.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Progress of camera raw decoding. Returning true cancels the load, which then fails. */
typedef bool (*VelkRawProgress)(int32_t position, int32_t total);

/* Progress of the library's own readers, in percent. Setting *cancel stops the load, and what that gives depends on
 * the format:
 *   JPEG (progressive too), PCX, DCX, Targa, PBM/PGM/PPM: true, with the rows decoded so far and the rest white, or
 *       false when no row is decoded yet, as at the first report of a PCX or DCX page, at 0. A JPEG stood upright by
 *       its EXIF orientation turns those rows with it.
 *   GIF: a load of frame 0, or of the last frame by an index below 0, first reports 0, 30, 70 and 100 while it reads
 *       frame 0, and a cancel there gives false, even after the frame is decoded at 70. Each frame composed is then
 *       reported at its share of the frames (frame 0 at 0), and a cancel there gives true, with that frame in place of
 *       any later one that was asked for.
 *   ICO, CUR: only the closing report below, so a cancel changes nothing.
 *   BMP, PNG, TIFF, WBMP, SGI, Photo-CD, Photoshop, Paint Shop Pro, WMF, EMF: no report. Camera raw files report to
 *       VelkRawProgress instead. A BMP file that only the library's own BMP reader opens reports as PCX does.
 * Every load that reports ends with a report of 100, after a cancel too, and a cancel there changes nothing. */
typedef void (*VelkProgressEvent)(void* data, void* sender, int32_t percent, bool* cancel);

/* Each coordinate is its reference letter (N, S, E or W) followed by decimal degrees. */
typedef struct {
    bool HasGPS;
    VelkAnsiString Latitude, Longitude;
} TExifGPS;

/* Starts the library. A second call does nothing. */
void VelkInit(void);

/* Stops the library, and deletes every thumbnail and saved handle that it still holds. A second call does nothing. */
void VelkFree(void);

/* Sets the two callbacks, either of which may be null; `data` is passed to `event`. They run on the loading thread and
 * may call the library, this function too. They stay set through VelkFree, and this call needs no VelkInit.
 * Once it returns, the callbacks that it replaced are never called again and their data may be freed; for that, it
 * waits for a callback that is running on another thread to return. So a callback must not wait for a thread that is
 * calling this function (nor for a lock that such a thread holds). */
void SetViewProgressFunc(VelkRawProgress raw, VelkProgressEvent event, void* data);

/* Makes a 24-bit thumbnail of the NUL-terminated file name, shrunk (never enlarged) to fit width x height. In mode 2
 * it is centred on a white bitmap of exactly that size; in any other mode the bitmap has the fitted size.
 * The handle stays the library's: give it back with FreeBmp. 0 on failure. */
VelkBitmapHandle ReadImageThumb(const char16_t* name, int32_t width, int32_t height, int32_t mode);

/* Deletes a thumbnail of ReadImageThumb. Any other handle is ignored. */
void FreeBmp(VelkBitmapHandle handle);

/* Loads the first page for showing at width x height, as cheaply as its format allows: from an embedded preview, by
 * reduced decoding, or whole. The bitmap is not fitted to that size. Sets *pageIndex to 0, *pageCount as MyLoadImgFile
 * does, and *originalWidth and *originalHeight to the picture's full size. */
bool MyLoadImgFileByWH(VelkBitmap* bitmap, VelkWideString name, int32_t width, int32_t height, int32_t* pageIndex,
                       int32_t* pageCount, int32_t* originalWidth, int32_t* originalHeight);

/* Loads page *pageIndex (from 0) into the caller's bitmap as 24 bits, upright. A damaged file may give a part of its
 * picture. Pass 1 in *pageCount: formats with several pages set it when page 0 is loaded, and a failure sets it to 0.
 * Pages are those of a TIFF file, and of a DCX, GIF, ICO or CUR file named .dcx, .gif, .ico or .cur; any other file
 * is one page, whatever the index. An index past the last page gives page 0 of a TIFF file, the last page of a DCX
 * file, the last frame of a GIF, and false for an icon or a cursor. One below 0 gives the same, but page 0 of a DCX.
 * *width and *height get the bitmap's size, or the full size of a camera raw picture, which is decoded at half size.
 * scaleCode 1, 2, 3 or 4 decodes a JPEG at full, half, quarter or eighth size. */
bool MyLoadImgFile(VelkBitmap* bitmap, VelkWideString name, int32_t* pageIndex, int32_t* pageCount, int32_t* width,
                   int32_t* height, uint8_t scaleCode);

/* Turns a JPEG file in place without decoding it. Operation 2 is a half turn, 3 a quarter turn clockwise, 4 a mirror
 * from left to right, 5 from top to bottom, and any other a quarter turn counter-clockwise. Partial blocks at an edge
 * that would move are trimmed. Only a file that MySaveImgFile would replace is turned, and it keeps its permissions.
 * On failure the file is unchanged. */
bool MyJpegLosslessRotate(VelkWideString name, int32_t operation);

/* Saves the picture in the format of the name's extension. The handle is the library's from this call on, whatever
 * the result. The file is replaced whole or not at all. An existing one is replaced only where the caller may write
 * it or, as its owner, make it writable; when neither holds, a message goes to standard error. A read-only file that
 * is replaced becomes writable; one that is not keeps its content and its permissions.
 *   quality     JPEG: 1 to 100, or 0 for 85. PNG: level 1 to 9, or 0 for 7. TIFF: 0 none, 1 modified Huffman,
 *               2 and 3 group 3, 4 group 4, 5 LZW, 6 PackBits, -1 as the EXIF source, else LZW.
 *   exifSource  a file whose metadata goes into a JPEG or TIFF, or null.
 *   colorDepth  0, 1, 2 and 3 for 1, 2, 4 and 8 bits, 4 for 16 bits where the format has them, else 24 bits.
 *               JPEG, PNG and metafiles ignore it.
 *   dpiX, dpiY  the resolution, or 0 for 96. A JPEG always gets 96. */
bool MySaveImgFile(VelkBitmapHandle handle, VelkWideString name, int32_t quality, VelkWideString exifSource,
                   int32_t colorDepth, int32_t dpiX, int32_t dpiY);

/* Gives the shooting data of a camera raw file as lines of Chinese text. */
void MyGetRawExifInfo(VelkWideString* text, VelkWideString name);

/* Gives the same as values: exposure time in seconds, focal length in millimetres. */
bool MyGetRawExifInfo2(VelkWideString name, VelkAnsiString* maker, VelkAnsiString* model, double* exposureTime,
                       double* fNumber, double* focalLength, int32_t* iso);

/* Gives the EXIF data of a JPEG or TIFF file as lines of Chinese text, and its position. The strings of *gps are
 * string results like *text. Without EXIF data the text is empty and HasGPS is false. HasGPS and the GPS lines need a
 * position: a latitude and a longitude, each with its reference letter. */
void MyReadParametersOfEXIF(VelkWideString* text, VelkWideString name, TExifGPS* gps);

/* Whether the file has EXIF data that names a camera's maker or model. */
bool MyisHaveJpegExif(VelkWideString name);

/* The file's format by its content: 1 TIFF, 2 GIF, 3 JPEG, 4 PCX, 5 BMP, 6 ICO, 7 CUR, 9 WMF, 10 EMF, 11 Targa,
 * 12 PBM/PGM/PPM, 13 and 14 JPEG 2000, 19 DCX, and 0 for anything else, which includes PNG and other formats that
 * still load. It needs no VelkInit and does not wait for other calls. */
int32_t MyFindFileFormat(VelkWideString name);

#ifdef __cplusplus
}
#endif

#endif
