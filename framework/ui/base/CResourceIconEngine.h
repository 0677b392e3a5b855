#pragma once

#include "framework/core/AfxTypes.h"

#include <QIcon>
#include <QIconEngine>

#include <optional>

// An icon group of the program's resources, decoded the first time any of its
// images is asked for: a window that is never shown never decodes its icon.
class CResourceIconEngine : public QIconEngine
{
public:
    explicit CResourceIconEngine(UINT nID);

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* pPainter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    bool isNull() override;
    QString key() const override;
    QIconEngine* clone() const override;

    // How many icon groups this process has decoded so far.
    static int GetDecodedCount();

private:
    // The decoded images, made at the first call.
    QIcon& Decoded();

    UINT m_nID;
    bool m_bExists; // the group is in the resources (known without decoding)
    std::optional<QIcon> m_icon;
};
