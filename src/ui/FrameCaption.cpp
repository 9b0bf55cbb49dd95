#include "ui/FrameCaption.h"

#include <QGroupBox>

namespace horalume {

void ColourFrameCaption(QGroupBox* frame, const QColor& colour)
{
    // Styles draw a group box's title in its Text or its WindowText colour, and the controls inside would
    // inherit both: they keep the colours the frame had before, unless they chose their own. A disabled
    // frame's caption stays greyed.
    constexpr QPalette::ColorRole roles[] = {QPalette::Text, QPalette::WindowText};
    const QPalette before = frame->palette();
    QPalette caption = before;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : roles)
            caption.setColor(group, role, colour);
    frame->setPalette(caption);
    for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QPalette own = child->palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (QPalette::ColorRole role : roles)
                if (!own.isBrushSet(group, role))
                    own.setColor(group, role, before.color(group, role));
        child->setPalette(own);
    }
}

} // namespace horalume
