#pragma once

#include <QTextEdit>

class QTextDocument;

// A report shown in a dialog: every number kept whole on its line, and what the user copies
// reading as the report was written.
namespace reporttext {

// Keeps every number of `document` ("4.4.5-4", "76282171.958") on one line: word joiners
// (U+2060, no width, no break on either side) between its characters.
void keepNumbersWhole(QTextDocument *document);

// The report's view, read only and in the report's font: a copy or a drag leaves the word
// joiners out.
class View final : public QTextEdit
{
    Q_OBJECT

public:
    explicit View(QWidget *parent = nullptr);

    // Keeps the numbers of the report just written whole and shows it from its start.
    void showFromTop();

protected:
    QMimeData *createMimeDataFromSelection() const override;
};

} // namespace reporttext
