#pragma once

#include "check/Check.h"
#include "sheet/CheckSheet.h"
#include "ui/SheetFile.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TPanel;
class TReportView;

namespace reporttext {
class View;
}

// The code check dialog beside the calculator window: the inputs of a check to GB 50017-2017,
// and its result as they change: the check report, the utilisation, a row per rule and the
// verdict, with the form's diagram. A value the check cannot take is shown in red beside its
// field, and while there is one the dialog shows no result at all: what is on screen is always
// the check of the fields on screen. The check sheet is saved, printed and previewed from here.
// Its controls are named for the tests that drive it.
class Tfrm_CodeCheck final : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_CodeCheck(QWidget *parent = nullptr);
    ~Tfrm_CodeCheck() override;

    // Shows `input`, every number as its text.
    void setInput(const check::CheckInput &input);
    // Shows the form, grade and electrode of the calculator window with the electrode's steel,
    // and its hf and Lf as typed; for a butt weld the window's hf is the plate's thickness, so
    // it goes into t1 and t2. The rest keeps the check's defaults.
    void setWindowValues(weld::Form form, weld::Grade grade, check::Electrode electrode,
                         const QString &hf, const QString &lf);

    // The check of the fields on screen; nothing while one of them is bad.
    const std::optional<sheet::CheckCalculation> &checked() const { return m_checked; }
    // The reason shown beside `field`, empty when its value is good.
    QString fault(sheet::CheckField field) const;

    // Asks for a file name and a format and saves the check sheet there; a failed save is said
    // beside the buttons.
    void saveSheetAs();
    // The print dialog, then the check sheet on the printer chosen.
    void printSheet();
    // The print preview of the check sheet.
    void previewSheet();

Q_SIGNALS:
    // The button of the weld group dialog was pressed.
    void weldGroupRequested();

private:
    // What a number field refused last, and why.
    struct Refusal
    {
        std::size_t number = 0;
        QString text;
    };

    struct Row
    {
        QLabel *label = nullptr;
        QWidget *field = nullptr;
        QLabel *message = nullptr; // the reason of a bad value, or the field's note
    };

    void buildControls();
    QWidget *buildInputs();
    void buildConditions();
    QWidget *buildResult();
    QWidget *buildRules();
    QWidget *fieldWidget(sheet::CheckField field) const;
    // The width of `field` that shows `chars` characters of a number whole.
    static int fieldWidthFor(const QLineEdit &field, int chars);
    void connectInputs();
    void fillElectrodes();
    void steelChanged();
    void formChanged();
    // A change of an input; `number` is the number field's index when it was one of them.
    void inputChanged(std::optional<std::size_t> number = std::nullopt);
    // Reads the fields, shows what is wrong with them, and checks what they give.
    void update();
    std::optional<check::CheckInput> readInput();
    void showResult(const sheet::CheckCalculation &calculation);
    // No result: the report says why, the rest is empty and nothing can be saved or printed.
    void showNoResult();
    // Says beside a field why the key or paste it just refused was not taken.
    void sayRefused(std::size_t number);
    void printOrPreview(bool preview);
    void setStatus(const QString &text);

    QComboBox *m_form = nullptr;
    QComboBox *m_steel = nullptr;
    QComboBox *m_electrode = nullptr;
    QComboBox *m_grade = nullptr;
    std::array<QLineEdit *, 6> m_numbers {}; // t1, t2, hf, lf, N, V
    std::array<QCheckBox *, 5> m_switches {}; // dynamic ... run-off plates
    QGroupBox *m_conditions = nullptr;
    std::array<Row, sheet::CheckFieldCount> m_rows {};
    TPanel *m_diagramPanel = nullptr;
    QLabel *m_diagram = nullptr;
    QLabel *m_verdict = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_utilisation = nullptr;
    int m_utilisationRoom = 0; // the utilisation label's room for a usual value
    QTreeWidget *m_rules = nullptr;
    reporttext::View *m_report = nullptr;
    std::unique_ptr<TReportView> m_reportView;
    QLabel *m_status = nullptr;
    QPushButton *m_saveAs = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_preview = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_weldGroup = nullptr;

    std::optional<sheet::CheckCalculation> m_checked;
    std::optional<Refusal> m_refused;
    bool m_filling = false; // the fields are being set, not typed
    sheetfile::LastSave m_lastSave;
};
