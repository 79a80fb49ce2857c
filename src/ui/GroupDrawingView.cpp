/*
 * Paints a group's drawing in a sunken frame from a stored layout function and the scene it last
 * made. setLayout() and clear() replace the function and drop that scene. scene() lays out again
 * only when the frame inset has changed, so paintEvent() and other callers of scene() share one
 * layout per frame size.
 */
#include "ui/GroupDrawingView.h"

#include <QPainter>

GroupDrawingView::GroupDrawingView(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("img_Drawing"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setMinimumSize(240, 180);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void GroupDrawingView::setLayout(Layout layout)
{
    m_layout = std::move(layout);
    m_scene.reset();
    QWidget::update();
}

void GroupDrawingView::clear()
{
    setLayout({});
}

QRectF GroupDrawingView::drawingFrame() const
{
    return QRectF(contentsRect()).adjusted(2, 2, -2, -2);
}

std::optional<drawing::GroupScene> GroupDrawingView::scene() const
{
    if (!m_layout)
        return std::nullopt;
    const QRectF frame = drawingFrame();
    // A resize changes contentsRect() and so the frame, which forces a new layout for the new
    // size; while the size stays the same, the cached scene is returned as it is.
    if (!m_scene || m_scene->frame != frame)
        m_scene = m_layout(frame);
    return m_scene;
}

QSize GroupDrawingView::sizeHint() const
{
    return {400, 300};
}

void GroupDrawingView::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    const std::optional<drawing::GroupScene> laid = scene();
    if (!laid)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing::paint(painter, drawingFrame(), *laid);
}
