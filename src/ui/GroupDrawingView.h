#pragma once

#include <QFrame>

// Where the group dialog draws its connection, beside the results: a sunken frame of a fixed
// least size, so that the results beside it do not move as the drawing changes.
class GroupDrawingView final : public QFrame
{
    Q_OBJECT

public:
    explicit GroupDrawingView(QWidget *parent = nullptr);

    QSize sizeHint() const override;
};
