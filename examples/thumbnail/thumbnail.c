/* Makes a thumbnail of each file on the command line, and prints its size and the colour at its middle. */
#include <stdio.h>
#include <velk/image.h>

int main(int argc, char** argv) {
    int failed = 0;
    VelkInit();
    for (int i = 1; i < argc; ++i) {
        VelkWideString name = VelkWideStringFromUtf8(argv[i]);
        VelkBitmapHandle thumbnail = ReadImageThumb(name, 160, 120, 1);
        VelkWideStringFree(name);

        VelkPixels pixels;
        if (VelkHandleGetPixels(thumbnail, &pixels)) {
            const uint8_t* bgr = pixels.TopRow + pixels.Height / 2 * pixels.Stride + pixels.Width / 2 * 3;
            printf("%s: %d x %d, #%02x%02x%02x\n", argv[i], pixels.Width, pixels.Height, bgr[2], bgr[1], bgr[0]);
        } else {
            fprintf(stderr, "%s: cannot be opened\n", argv[i]);
            failed = 1;
        }
        FreeBmp(thumbnail);
    }
    VelkFree();
    return failed;
}
