/*
 * Maps class names to factory functions in one fixed table; the name list is built once from it in
 * table order, and CreateComponent finds a class by a linear search over it.
 */
#include "ui/Components.h"

#include "controls/LxEdit.h"
#include "platform/panel/GroupBox.h"
#include "platform/panel/Panel.h"
#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinData.h"
#include "platform/skin/SkinForm.h"
#include "platform/skin/SkinMessage.h"
#include "ui/RichEdit.h"

#include <array>

namespace {

using Maker = QWidget *(*)(QWidget *parent);

// T needs a constructor taking the parent widget; with a null parent the caller owns the result.
template<typename T> QWidget *make(QWidget *parent)
{
    return new T(parent);
}

struct Component
{
    const char *className;
    Maker maker;
};

const std::array<Component, 8> Components = {{
    {"TLxEdit", make<TLxEdit>},
    {"TRxRichEdit", make<TRxRichEdit>},
    {"TGroupBox", make<TGroupBox>},
    {"TPanel", make<TPanel>},
    {"TbsSkinButton", make<TbsSkinButton>},
    {"TbsSkinData", make<TbsSkinData>},
    {"TbsSkinMessage", make<TbsSkinMessage>},
    {"TbsBusinessSkinForm", make<TbsBusinessSkinForm>},
}};

} // namespace

const QStringList &ComponentClassNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const Component &component : Components)
            list << QLatin1String(component.className);
        return list;
    }();
    return names;
}

// The comparison is exact and case-sensitive; an unknown name gives nullptr.
QWidget *CreateComponent(const QString &className, QWidget *parent)
{
    for (const Component &component : Components) {
        if (className == QLatin1String(component.className))
            return component.maker(parent);
    }
    return nullptr;
}
