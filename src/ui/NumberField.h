#pragma once

#include <QString>
#include <QValidator>

#include <optional>

// A number field as the group dialog reads it: "." is a decimal separator in every locale, as
// in the window's fields and on the command line, and so is the locale's own. What can still
// become a number is let through as it is typed; anything else is refused whole, a paste as
// much as a key, and why is kept for the dialog to say beside the field.
namespace numberfield {

// The most characters a number field takes: 16 digits reach 1E16, past any real load.
inline constexpr int MaxChars = 16;

// The number a field's text gives, finite; nothing for any other text.
std::optional<double> numberOf(QString text);

// Why `text` cannot become a number as it is typed ("未输入“x”：不是数字、小数点或正负号"), or
// nothing when it can.
QString refusal(const QString &text);

class Validator final : public QValidator
{
public:
    explicit Validator(QObject *parent = nullptr);

    State validate(QString &input, int &position) const override;

    // Why the last text refused was; empty when the last one was taken.
    const QString &lastRefusal() const { return m_refusal; }

private:
    mutable QString m_refusal;
};

} // namespace numberfield
