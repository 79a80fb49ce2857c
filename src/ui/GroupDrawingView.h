#pragma once

#include "drawing/GroupDrawing.h"

#include <QFrame>

#include <functional>
#include <optional>

// Where the group dialog draws its connection, beside the results: the drawing of the group
// checked last, laid out for the frame's own size (so that its texts keep their size as the
// frame grows or shrinks), or an empty frame while the fields give no result.
class GroupDrawingView final : public QFrame
{
    Q_OBJECT

public:
    explicit GroupDrawingView(QWidget *parent = nullptr);

    // How the drawing is laid out in a frame of a given size.
    using Layout = std::function<drawing::GroupScene(const QRectF &frame)>;

    void setLayout(Layout layout);
    void clear();
    // The drawing as laid out for the frame now; nothing while there is none.
    std::optional<drawing::GroupScene> scene() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF drawingFrame() const;

    Layout m_layout;
    mutable std::optional<drawing::GroupScene> m_scene; // laid out for m_scene->frame
};
