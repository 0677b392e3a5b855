// What the window system's uncovering of the view costs and shows: an
// up-to-date view is shown again from the pixels already there, without a
// paint of the view; after a failed Open, whose reset does not redraw, the
// uncovered part shows the emptied document and the rest keeps the old
// circles. And on a platform that keeps no pixels between paints, the view's
// own picture keeps them.

#include "tests/src/ProgramFixture.h"

#include "framework/core/AfxRes.h"
#include "framework/ui/window/CWndWidget.h"
#include "tests/src/commands/CModalDriver.h"
#include "tests/support/CTempDir.h"

#include <QBackingStore>
#include <QExposeEvent>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <functional>
#include <vector>

namespace
{

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

// Counts the paint events that reach a widget.
class CPaintCounter : public QObject
{
public:
    explicit CPaintCounter(QWidget* pWidget) { pWidget->installEventFilter(this); }
    int m_nPaints = 0;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++m_nPaints;
        return QObject::eventFilter(pWatched, pEvent);
    }
};

class Expose : public ProgramTest
{
protected:
    QRect Client() const { return QRect(QPoint(0, 0), ViewWidget()->contentsRect().size()); }

    // The two ways Qt hands the main window an uncovering.
    void UncoverByExpose(const QRect& rcClient)
    {
        QExposeEvent expose(InWindow(rcClient));
        QCoreApplication::sendEvent(MainWindow()->windowHandle(), &expose);
    }
    void UncoverByPaint(const QRect& rcClient)
    {
        QPaintEvent paint(InWindow(rcClient));
        QCoreApplication::sendEvent(MainWindow()->windowHandle(), &paint);
    }

    // Opens the three-byte file "short" and answers the message box.
    void FailedOpen()
    {
        const std::string strShort = m_dir / "short";
        CTempDir::WriteBytes(strShort, {1, 0, 0});
        Doc()->SetModifiedFlag(false); // the clicks are given up without a question
        CModalDriver driver;
        driver.Then([](QWidget* pWidget)
                    { QMetaObject::invokeMethod(pWidget, "accept", Qt::QueuedConnection); });
        m_pApp->OpenDocumentFile(strShort);
        ASSERT_TRUE(driver.Done());
        ASSERT_EQ(Doc()->m_nCount, 0);
    }

    void ExpectCircleAt(const QImage& image, QPoint pt)
    {
        EXPECT_EQ(image.pixel(pt.x() - 5, pt.y()), kBlack) << pt.x() << "," << pt.y();
        EXPECT_EQ(image.pixel(pt.x() + 4, pt.y()), kBlack) << pt.x() << "," << pt.y();
        EXPECT_EQ(image.pixel(pt), kWhite) << pt.x() << "," << pt.y();
    }

    CTempDir m_dir;
};

// An uncovering of a view whose picture shows its document reaches no paint
// of the view, however the picture came about, and leaves it as it was.
TEST_F(Expose, UncoveringAnUpToDateViewPaintsNothing)
{
    const struct
    {
        const char* szWhat;
        std::function<void()> prepare;
    } cases[] = {
        {"after clicks",
         [this]
         {
             Click({40, 40});
             Click({160, 40});
             Click({60, 90});
         }},
        {"after an Open",
         [this]
         {
             CTempDir::WriteBytes(m_dir / "good", PointFile({{40, 40}, {160, 40}}));
             ASSERT_NE(m_pApp->OpenDocumentFile(m_dir / "good"), nullptr);
         }},
        {"after a failed Open, where the uncovering showed the emptied view",
         [this]
         {
             Click({40, 40});
             Click({160, 40});
             Picture();
             FailedOpen();
             UncoverByExpose(Client());
             Picture();
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        Doc()->SetModifiedFlag(false); // the last case's clicks go without a question
        Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
        c.prepare();
        const QImage before = Picture();
        CPaintCounter counter(ViewWidget());
        UncoverByExpose(Client());
        UncoverByPaint(Client());
        const QImage after = Picture();
        EXPECT_EQ(counter.m_nPaints, 0);
        EXPECT_EQ(after, before);
    }
}

// The reset of a failed Open does not redraw the view: an uncovered part
// shows the emptied document, the rest keeps its old circles, and a second
// uncovering of another part empties that too.
TEST_F(Expose, UncoveringAfterAFailedOpenShowsTheEmptiedView)
{
    const QPoint ptLeft(40, 40);
    const QPoint ptRight(160, 40);
    const QPoint ptLow(100, 150);
    ASSERT_GT(Client().width(), 200);
    ASSERT_GT(Client().height(), 170);
    const std::function<void(const QRect&)> ways[] = {
        [this](const QRect& rc) { UncoverByExpose(rc); },
        [this](const QRect& rc) { UncoverByPaint(rc); },
    };
    for (const auto& uncover : ways)
    {
        Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
        CTempDir::WriteBytes(m_dir / "good", PointFile({ptLeft, ptRight, ptLow}));
        ASSERT_NE(m_pApp->OpenDocumentFile(m_dir / "good"), nullptr);
        Picture();
        FailedOpen();
        QImage image = Picture();
        ExpectCircleAt(image, ptLeft);
        ExpectCircleAt(image, ptRight);
        ExpectCircleAt(image, ptLow);

        uncover(QRect(0, 0, 100, 80));
        image = Picture();
        EXPECT_EQ(CountBlack(image.copy(0, 0, 100, 80)), 0);
        ExpectCircleAt(image, ptRight);
        ExpectCircleAt(image, ptLow);

        uncover(QRect(120, 0, 80, 80));
        image = Picture();
        EXPECT_EQ(CountBlack(image.copy(0, 0, 200, 80)), 0);
        ExpectCircleAt(image, ptLow);
    }
}

// On a platform whose buffers lose their pixels between paints (Wayland
// clears what it repaints), the view keeps a picture of its own: a click
// draws over the old picture, not over what the platform left, and a part
// that Qt repaints shows the picture where it is up to date.
TEST_F(Expose, AViewWithAPictureOfItsOwnKeepsItsPixels)
{
    struct CKeepPictures
    {
        CKeepPictures() { CWndWidget::KeepPicturesAlways(true); }
        ~CKeepPictures() { CWndWidget::KeepPicturesAlways(false); }
    } keep;
    View()->Invalidate(true);
    Click({40, 40});
    const QImage before = Picture();
    ExpectCircleAt(before, {40, 40});
    const int nRing = CountBlack(before);
    ASSERT_GT(nRing, 0);

    // The platform's buffer loses the view's pixels.
    QBackingStore* pStore = MainWindow()->backingStore();
    const QRegion rgnView = InWindow(Client());
    pStore->beginPaint(rgnView);
    {
        QPainter painter(pStore->paintDevice());
        painter.fillRect(rgnView.boundingRect(), Qt::black);
    }
    pStore->endPaint();

    Click({160, 40});
    const QImage after = Picture();
    ExpectCircleAt(after, {40, 40});
    ExpectCircleAt(after, {160, 40});
    EXPECT_EQ(CountBlack(after), 2 * nRing);

    // What Qt asks for beyond the invalid area (a sibling moved away) comes
    // from the picture, erased and redrawn where it is out of date: after a
    // failed Open, the old circle goes there and stays elsewhere.
    FailedOpen();
    ViewWidget()->update(QRect(0, 0, 100, 80).translated(ClientOrigin()));
    const QImage reset = Picture();
    EXPECT_EQ(CountBlack(reset.copy(0, 0, 100, 80)), 0);
    ExpectCircleAt(reset, {160, 40});

    // A new window colour shows at once (Qt repaints the widget): the view
    // is erased, and the emptied document leaves nothing on it.
    QPalette palette = ViewWidget()->palette();
    palette.setColor(QPalette::Base, QColor(0, 0, 255));
    ViewWidget()->setPalette(palette);
    const QImage blue = Picture();
    EXPECT_EQ(blue.pixel(100, 120), 0xFF0000FFu);
    EXPECT_EQ(blue.pixel(160, 40), 0xFF0000FFu);
    EXPECT_EQ(CountBlack(blue), 0);
}

} // namespace
