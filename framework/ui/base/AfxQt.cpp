#include "framework/ui/base/AfxQt.h"

#include "framework/resource/AfxResource.h"
#include "framework/ui/base/CResourceIconEngine.h"

#include <QImage>
#include <QPixmap>

QIcon AfxLoadQIcon(UINT nID)
{
    return QIcon(new CResourceIconEngine(nID));
}
