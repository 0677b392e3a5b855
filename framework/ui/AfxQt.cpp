/*
 * Wraps a program icon resource in a QIcon through an icon engine.
 */
#include "framework/ui/AfxQt.h"

#include "framework/resource/AfxResource.h"
#include "framework/ui/CResourceIconEngine.h"

#include <QImage>
#include <QPixmap>

QIcon AfxLoadQIcon(UINT nID)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new CResourceIconEngine(nID));
}
