/* What a host needs beside the exports of <velk/image.h>: bitmaps, bitmap handles and strings.
 *
 * Every function may be called from any thread, but one bitmap belongs to one thread at a time. Every function takes
 * null pointers and stale handles: it then does nothing and gives 0, null or false, as it does when memory runs out. */
#ifndef VELK_PLATFORM_H
#define VELK_PLATFORM_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <uchar.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A bitmap object, which the loading exports fill. */
typedef struct VelkBitmap VelkBitmap;

/* Names the pixels of a bitmap throughout the process. 0 is none. */
typedef uint32_t VelkBitmapHandle;

/* UTF-16 text with its 32-bit byte count before the first character and a NUL after the last. Null is empty. */
typedef char16_t* VelkWideString;

/* UTF-8 text with a 32-bit reference count and length before the first character and a NUL after the last. Null is
 * empty. */
typedef char* VelkAnsiString;

/* Row y starts at TopRow + y * Stride. A 24-bit pixel is blue, green, red. */
typedef struct {
    uint8_t* TopRow;
    ptrdiff_t Stride;
    int32_t Width, Height, BitsPerPixel;
} VelkPixels;

/* Makes an empty bitmap, which the caller gives to VelkBitmapDestroy. */
VelkBitmap* VelkBitmapCreate(void);

/* Frees the bitmap and deletes its handle. */
void VelkBitmapDestroy(VelkBitmap* bitmap);

/* The bitmap's handle, or 0 while it is empty. The bitmap keeps it: it goes stale with the next load. */
VelkBitmapHandle VelkBitmapGetHandle(VelkBitmap* bitmap);

/* Takes the handle and its pixels out of the bitmap, which is left empty. The caller owns the handle. */
VelkBitmapHandle VelkBitmapReleaseHandle(VelkBitmap* bitmap);

/* Makes a white 24-bit picture that the caller owns. Gives 0 for a side below 1 or more than 2^31 - 1 bytes. */
VelkBitmapHandle VelkHandleCreate(int32_t width, int32_t height);

/* Deletes a handle that the caller owns. */
void VelkHandleDelete(VelkBitmapHandle handle);

/* Tells where the handle's pixels lie. They may be read and written for as long as the handle lives. */
bool VelkHandleGetPixels(VelkBitmapHandle handle, VelkPixels* pixels);

/* Converts NUL-terminated UTF-8. The caller gives the result to VelkWideStringFree. */
VelkWideString VelkWideStringFromUtf8(const char* text);

/* Converts to UTF-8. The caller gives the result to VelkAnsiStringFree. */
VelkAnsiString VelkWideStringToUtf8(VelkWideString text);

/* Frees a string that came from this library. */
void VelkWideStringFree(VelkWideString text);
void VelkAnsiStringFree(VelkAnsiString text);

#ifdef __cplusplus
}
#endif

#endif
