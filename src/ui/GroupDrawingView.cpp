#include "ui/GroupDrawingView.h"

GroupDrawingView::GroupDrawingView(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("img_Drawing"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setMinimumSize(240, 200);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

QSize GroupDrawingView::sizeHint() const
{
    return {320, 260};
}
