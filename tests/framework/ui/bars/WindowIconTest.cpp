/*
 * Loads a frame without showing it, takes its main window's icon and compares that icon's pixmaps
 * with images read straight from the same resource group. The engine's decode count, checked
 * between the steps, shows which of them costs a decode.
 */
#include "tests/framework/ui/bars/CBarsTestFrame.h"

#include "framework/resource/AfxResource.h"
#include "framework/ui/base/CResourceIconEngine.h"

#include <QIcon>
#include <QImage>

#include <algorithm>

// A frame made and kept hidden decodes no icon; once its icon is asked for,
// the images are those of the icon group, pixel for pixel, decoded once.
TEST(WindowIcon, IsDecodedOnlyWhenAskedForAndOnce)
{
    CLockKeys::SetSource({});
    // Later checks are relative to this value, since the count may already be above zero when the
    // test starts.
    const int nBefore = CResourceIconEngine::GetDecodedCount();
    auto* pFrame = new CBarsTestFrame;
    ASSERT_TRUE(pFrame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr));
    QApplication::processEvents();
    QIcon icon = AfxGetMainWindow(*pFrame)->windowIcon();
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(CResourceIconEngine::GetDecodedCount(), nBefore);

    const std::vector<CDib> images = AfxLoadIconImages(128);
    ASSERT_FALSE(images.empty());
    // Listing the sizes already needs the images, so the one decode has to happen by here, before
    // any pixmap is drawn.
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_EQ(CResourceIconEngine::GetDecodedCount(), nBefore + 1);
    // The group holds each size in several depths; the icon shows one of them.
    for (const CDib& dib : images)
    {
        SCOPED_TRACE(std::to_string(dib.m_nWidth) + "x" + std::to_string(dib.m_nHeight));
        const QSize size(dib.m_nWidth, dib.m_nHeight);
        EXPECT_TRUE(sizes.contains(size));
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        // Stops before the pixel loops, which read the whole width and height of the size asked
        // for.
        ASSERT_EQ(image.size(), size);
        const bool bOneOfThem =
            std::any_of(images.begin(), images.end(),
                        [&image, &size](const CDib& other)
                        {
                            if (QSize(other.m_nWidth, other.m_nHeight) != size)
                                return false;
                            // Pixels lie row by row from the top: at width 16, x 3 and y 2 give
                            // index 35.
                            const std::vector<std::uint32_t> argb = other.ToArgb();
                            for (int y = 0; y < size.height(); ++y)
                                for (int x = 0; x < size.width(); ++x)
                                    if (image.pixel(x, y) !=
                                        argb[static_cast<std::size_t>(y * size.width() + x)])
                                        return false;
                            return true;
                        });
        EXPECT_TRUE(bOneOfThem);
    }
    EXPECT_EQ(CResourceIconEngine::GetDecodedCount(), nBefore + 1);
    pFrame->DestroyWindow();
    QApplication::processEvents();
}
