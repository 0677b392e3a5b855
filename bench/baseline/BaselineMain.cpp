// The baseline program: "dolmi_baseline [-p] [FILE]". It builds the same kind
// of window as Dolmi and reads a point file into its view; with -p the window
// stays hidden and the program ends once the file is read, as "dolmi -p FILE"
// does.
#include "bench/baseline/CBaselineFrame.h"
#include "bench/baseline/CBaselineView.h"

#include <QApplication>
#include <QScreen>

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The points of a point file: a little-endian count, then x and y of each
// point, read in one call.
std::vector<QPoint> ReadPoints(const char* pszPath)
{
    std::vector<QPoint> points;
    const int fd = ::open(pszPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return points;
    unsigned char buffer[4096];
    const ssize_t nRead = ::read(fd, buffer, sizeof(buffer));
    ::close(fd);
    if (nRead < 4)
        return points;
    std::int32_t nCount = 0;
    std::memcpy(&nCount, buffer, 4);
    for (std::int32_t i = 0; i < nCount && i < 100 && 4 + 8 * (i + 1) <= nRead; ++i)
    {
        std::int32_t xy[2];
        std::memcpy(xy, buffer + 4 + 8 * i, 8);
        points.emplace_back(xy[0], xy[1]);
    }
    return points;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bool bHidden = false;
    const char* pszFile = nullptr;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "-p") == 0)
            bHidden = true;
        else
            pszFile = argv[i];
    }

    CBaselineFrame frame;
    if (pszFile != nullptr)
        frame.GetView()->SetPoints(ReadPoints(pszFile));
    if (bHidden)
        return 0;
    // Dolmi's frame opens at three quarters of the screen's free area, as
    // the original system's default window size does; the same here, so that
    // both paint and keep surfaces of the same size.
    if (const QScreen* pScreen = QGuiApplication::primaryScreen())
        frame.resize(pScreen->availableGeometry().size() * 3 / 4);
    frame.show();
    return QApplication::exec();
}
