#pragma once

#include <QScrollArea>

// The scroll area that holds the 2-D picture view: it pans the view, centres it when it is
// smaller than the visible area, tells it when the pointer enters or leaves, and lays it out
// again when its own size changes.
class CEScrollView : public QScrollArea {
public:
    explicit CEScrollView(QWidget* parent = nullptr);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setMouseOver(bool over);
};
