// dolmi_bench_xdrive: input and screen checks for bench/run.sh, straight on
// the X server of $DISPLAY, whatever path the measured program's own
// connection takes (a delaying proxy, for one).
//
//   dolmi_bench_xdrive cover X Y W H N MS
//       N times: maps a window over the rectangle and unmaps it again, so that
//       the windows below get an expose of it; MS milliseconds between steps.
//   dolmi_bench_xdrive latency X Y DX N
//       N clicks at X + i*DX, Y (i from 0); after each, waits until the point's
//       disc has its outline there (the pixel 5 left of it is black) and
//       prints the milliseconds from the click to that pixel, one a line.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

void Pause(long nMs)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(nMs));
}

int Cover(Display* pDisplay, int x, int y, int w, int h, int n, long nMs)
{
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.background_pixel = BlackPixel(pDisplay, DefaultScreen(pDisplay));
    Window win =
        XCreateWindow(pDisplay, DefaultRootWindow(pDisplay), x, y, static_cast<unsigned>(w),
                      static_cast<unsigned>(h), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel, &attrs);
    for (int i = 0; i < n; ++i)
    {
        XMapRaised(pDisplay, win);
        XSync(pDisplay, False);
        Pause(nMs);
        XUnmapWindow(pDisplay, win);
        XSync(pDisplay, False);
        Pause(nMs);
    }
    XDestroyWindow(pDisplay, win);
    XSync(pDisplay, False);
    return 0;
}

bool IsBlack(Display* pDisplay, int x, int y)
{
    XImage* pImage =
        XGetImage(pDisplay, DefaultRootWindow(pDisplay), x, y, 1, 1, AllPlanes, ZPixmap);
    if (pImage == nullptr)
        return false;
    const unsigned long nPixel = XGetPixel(pImage, 0, 0);
    XDestroyImage(pImage);
    return (nPixel & 0xffffff) == 0;
}

int Latency(Display* pDisplay, int x0, int y, int dx, int n)
{
    int nEvent = 0, nError = 0, nMajor = 0, nMinor = 0;
    if (!XTestQueryExtension(pDisplay, &nEvent, &nError, &nMajor, &nMinor))
    {
        std::fprintf(stderr, "dolmi_bench_xdrive: no XTEST on the display\n");
        return 1;
    }
    for (int i = 0; i < n; ++i)
    {
        const int x = x0 + i * dx;
        if (IsBlack(pDisplay, x - 5, y))
        {
            std::fprintf(stderr, "dolmi_bench_xdrive: %d,%d is black before the click\n", x - 5, y);
            return 1;
        }
        XTestFakeMotionEvent(pDisplay, -1, x, y, CurrentTime);
        XSync(pDisplay, False);
        Pause(100); // the move is handled and forgotten before the click
        const Clock::time_point start = Clock::now();
        XTestFakeButtonEvent(pDisplay, 1, True, CurrentTime);
        XTestFakeButtonEvent(pDisplay, 1, False, CurrentTime);
        XFlush(pDisplay);
        while (!IsBlack(pDisplay, x - 5, y))
        {
            if (Clock::now() - start > std::chrono::seconds(10))
            {
                std::fprintf(stderr, "dolmi_bench_xdrive: no disc at %d,%d\n", x, y);
                return 1;
            }
        }
        const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
        std::printf("%.3f\n", elapsed.count());
        std::fflush(stdout);
        Pause(200);
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr)
    {
        std::fprintf(stderr, "dolmi_bench_xdrive: cannot open the display\n");
        return 1;
    }
    auto Arg = [argv](int i) { return std::atoi(argv[i]); };
    if (argc == 8 && std::strcmp(argv[1], "cover") == 0)
        return Cover(pDisplay, Arg(2), Arg(3), Arg(4), Arg(5), Arg(6), Arg(7));
    if (argc == 6 && std::strcmp(argv[1], "latency") == 0)
        return Latency(pDisplay, Arg(2), Arg(3), Arg(4), Arg(5));
    std::fprintf(stderr, "usage: dolmi_bench_xdrive cover X Y W H N MS | latency X Y DX N\n");
    return 2;
}
