#pragma once

#include "group/Templates.h"
#include "ui/SheetFile.h"

#include <QDialog>
#include <QHash>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class GroupDrawingView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class TReportView;

namespace reporttext {
class View;
}

namespace sheet {
struct GroupCalculation;
}

namespace weldgroup {
struct Shown;
// How a field is entered: a number, a number that may be left empty, a list, a switch.
enum class FieldType : quint8 { Number, Optional, Choice, Switch };
} // namespace weldgroup

// The weld group dialog beside the calculator window: a template of the connections an
// engineer designs, the fields that template reads and no others, and the group's check as
// they change: the drawing, the section, the actions at the centroid, the governing point,
// every weld, every rule, the utilisation and the verdict, the smallest passing leg (or an
// angle's lengths) ready to be put into its field, and the report. As in the code check
// dialog, a value the check cannot take is shown in red beside its field, and while there is
// one no result is shown. Each template keeps its own numbers while the dialog is open. Its
// controls are named for the tests that drive it: edt_, cbb_ and chk_ followed by the
// command line's name of the option (edt_shear_x for --shear-x), msg_ for its reason.
class Tfrm_WeldGroup final : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_WeldGroup(QWidget *parent = nullptr);
    ~Tfrm_WeldGroup() override;

    group::Kind kind() const { return m_kind; }
    void setKind(group::Kind kind);

    // Whether the fields on screen give a result.
    bool hasResult() const;
    // The reason shown beside the field of `option` ("hf", "welds", "shear-x"), empty when
    // its value is good.
    QString fault(const QString &option) const;

    // Puts a block copied from a spreadsheet (cells split by tabs, rows by lines) into the
    // welds' table from its current cell, adding rows as it needs; a block with a cell that
    // is no number is refused whole and why is said below the table. False when refused.
    bool pasteWelds(const QString &text);
    // Asks for a CSV file (x1,y1,x2,y2,hf) and reads the welds' table from it, or saves the
    // table to one, as the command line reads it; a failure is said below the table.
    void loadWelds();
    void saveWelds();

    // The check on screen as its sheet takes it; nothing while a field is bad.
    const sheet::GroupCalculation *calculation() const;
    // Asks for a file name and a format and saves the group sheet there; a failed save is said
    // beside the buttons.
    void saveSheetAs();
    // The print dialog or the print preview of the group sheet.
    void printOrPreview(bool preview);

private:
    struct Row
    {
        QString option;
        weldgroup::FieldType type = weldgroup::FieldType::Number;
        QLabel *label = nullptr;
        QWidget *field = nullptr;
        QLabel *message = nullptr;
    };

    void buildControls();
    QWidget *buildTemplates();
    QWidget *buildInputs();
    QWidget *buildWelds();
    QWidget *buildResult();
    void connectInputs();
    void fillChoices();

    Row *row(const QString &option);
    const Row *row(const QString &option) const;
    // Which fields the template reads, shown; the others hidden.
    void showFieldsOf(group::Kind kind);
    // Whether the field of `option` is read with the choices on screen (an angle's toe weld
    // is not there in the L form, nor its end weld with side welds only).
    bool reads(const QString &option) const;
    void keepTexts();
    void loadTexts(group::Kind kind);

    void inputChanged(const QString &option = {});
    void update();
    // Reads the fields and checks them: what is wrong goes into `reasons` by option.
    std::optional<weldgroup::Shown> check(QHash<QString, QString> &reasons);
    void showReasons(const QHash<QString, QString> &reasons);
    void showResult(const weldgroup::Shown &shown);
    void showNoResult(const QHash<QString, QString> &reasons);
    void sayRefused(const QString &option);
    void useRequired();
    void setWeldsMessage(const QString &text);
    std::optional<std::vector<group::WeldLine>> readWelds(QString &reason) const;
    void setWelds(const std::vector<group::WeldLine> &welds);

    group::Kind m_kind = group::Kind::ThreeSided;
    std::vector<Row> m_rows;
    // Each template's numbers as typed, kept while another is shown.
    std::array<QHash<QString, QString>, group::Kinds.size()> m_texts;
    QListWidget *m_templates = nullptr;
    QGroupBox *m_inputs = nullptr;
    QGroupBox *m_conditions = nullptr;
    QGroupBox *m_weldsBox = nullptr;
    QTableWidget *m_welds = nullptr;
    QLabel *m_weldsMessage = nullptr;
    GroupDrawingView *m_drawing = nullptr;
    QLabel *m_section = nullptr;
    QLabel *m_actions = nullptr;
    QLabel *m_governing = nullptr;
    QTreeWidget *m_weldResults = nullptr;
    QTreeWidget *m_rules = nullptr;
    QLabel *m_verdict = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_utilisation = nullptr;
    QLabel *m_required = nullptr;
    QPushButton *m_useRequired = nullptr;
    reporttext::View *m_report = nullptr;
    std::unique_ptr<TReportView> m_reportView;
    QLabel *m_status = nullptr;
    QPushButton *m_saveAs = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_preview = nullptr;
    QPushButton *m_close = nullptr;

    std::unique_ptr<weldgroup::Shown> m_shown;
    QHash<QString, QString> m_refused; // what a field refused last, by option
    sheetfile::LastSave m_lastSave;
    QString m_weldsFile; // the file the welds were last read from or saved to, by name
    bool m_filling = false; // the fields are being set, not typed
};
