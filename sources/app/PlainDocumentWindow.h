#pragma once

#include <QMainWindow>

class CEDocument;
class QLabel;

// A document window for builds without the editing window: the main menu and the document's
// current picture, nothing else. The program uses it only while no window controller is
// registered with CEDocument.
class PlainDocumentWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit PlainDocumentWindow(CEDocument& document);

    // Shows the document's current picture again (after a read or a revert).
    void refresh();

private:
    CEDocument& document_;
    QLabel* picture_;
};
