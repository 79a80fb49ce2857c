/*
 * Loads form descriptions with the project's components and can build the form's top widget into a
 * widget the caller already has. load records that root and its class for the length of one
 * QUiLoader::load and clears both afterwards; createWidget hands out the root once, tries the
 * component table next and falls back to QUiLoader for Qt's classes. shared() makes one loader on
 * first use and registers its deletion at the FormLoader stage.
 */
#include "ui/FormLoader.h"

#include "controls/LxEdit.h"
#include "platform/application/Lifetime.h"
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

// Made by shared() and deleted only by releaseShared().
FormLoader *g_shared = nullptr;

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

QWidget *CreateComponent(const QString &className, QWidget *parent)
{
    for (const Component &component : Components) {
        if (className == QLatin1String(component.className))
            return component.maker(parent);
    }
    return nullptr;
}

std::unique_ptr<FormLoader> FormLoader::make()
{
    std::unique_ptr<FormLoader> loader(new FormLoader);
    // With no plugin paths, only Qt's own classes and those of createWidget are built.
    loader->clearPluginPaths();
    return loader;
}

FormLoader &FormLoader::shared()
{
    // After releaseShared(), the next call makes a new loader and registers its release again.
    if (!g_shared) {
        g_shared = make().release();
        lifetime::atRelease(lifetime::Stage::FormLoader, releaseShared);
    }
    return *g_shared;
}

void FormLoader::releaseShared()
{
    delete g_shared;
    g_shared = nullptr;
}

QWidget *FormLoader::load(QIODevice *device, QWidget *root, const QString &rootClass)
{
    m_root = root;
    m_rootClass = rootClass;
    QWidget *built = QUiLoader::load(device);
    // Cleared even when loading fails, so a later load without a root builds its top widget anew.
    m_root = nullptr;
    m_rootClass.clear();
    return built;
}

QWidget *FormLoader::createWidget(const QString &className, QWidget *parent, const QString &name)
{
    QWidget *widget = nullptr;
    // Only a widget without a parent and of the recorded class becomes the root, and m_root is
    // cleared so no second one does.
    if (!parent && m_root && className == m_rootClass) {
        // Only the first widget without a parent is the root.
        widget = m_root;
        m_root = nullptr;
    } else {
        widget = CreateComponent(className, parent);
    }
    if (!widget)
        return QUiLoader::createWidget(className, parent, name);
    // The root and the table's components get the form's names here; QUiLoader names the widgets
    // it makes itself.
    widget->setObjectName(name);
    return widget;
}
