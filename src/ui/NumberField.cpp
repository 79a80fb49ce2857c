/*
 * Decides what a number field may hold. refusal() checks the text character by character as it is
 * typed, and numberOf() turns a whole text into a finite double. Validator runs both on each edit
 * and keeps the refusal for the dialog to read through lastRefusal().
 */
#include "ui/NumberField.h"

#include "platform/numtext/NumText.h"

#include <cmath>

namespace numberfield {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('.') || c == numtext::decimalSeparator();
}

} // namespace

std::optional<double> numberOf(QString text)
{
    const QChar separator = numtext::decimalSeparator();
    // Turning every "." into the locale's separator lets parseReal read both forms with one
    // separator.
    text.replace(QLatin1Char('.'), separator);
    const std::optional<double> value = numtext::parseReal(text, separator);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

QString refusal(const QString &input)
{
    // The length is checked before trimming, so spaces count toward MaxChars.
    if (input.size() > MaxChars)
        return QStringLiteral("未输入：数值最多 %1 个字符").arg(MaxChars);
    const QString text = input.trimmed();
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    bool separated = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isSeparator(c) && !separated)
            separated = true;
        else if (isSeparator(c))
            return QStringLiteral("未输入“%1”：数值只有一个小数点").arg(c);
        else if (!c.isDigit() || c.unicode() > 0x7f)
            return QStringLiteral("未输入“%1”：不是数字、小数点或正负号").arg(c);
    }
    return {};
}

Validator::Validator(QObject *parent)
    : QValidator(parent)
{ }

QValidator::State Validator::validate(QString &input, int &) const
{
    m_refusal = refusal(input);
    if (!m_refusal.isEmpty())
        return Invalid;
    // Text that refusal() lets through but that gives no number yet is Intermediate, so the field
    // keeps it while the user goes on typing.
    return numberOf(input) ? Acceptable : Intermediate;
}

} // namespace numberfield
