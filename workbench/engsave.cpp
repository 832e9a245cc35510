/*
 * Runs the Save Engine List dialog. The engines are copied in at construction, and FormShow lists
 * the stored names. OK validates the name, saves the engines through the NamedListStore, and adds
 * the name to the box when it is new.
 */
#include "engsave.h"

#include "messages.h"
#include "simplecombo.h"

Tsaveeng::Tsaveeng(const QString &sitesDir, const QStringList &engines, QWidget *parent)
    : NamedListDialog({QStringLiteral("Save Engine List"),
                       QStringLiteral("Enter a name for the engine list you wish to save:"),
                       QStringLiteral("savelist"), false, false},
                      parent),
      m_store(NamedListStore::engineLists(sitesDir)),
      m_engines(engines)
{
    setHelpContextAll(1041);
}

bool Tsaveeng::insavelist(const QString &name) const
{
    return nameBox()->contains(name);
}

void Tsaveeng::FormShow()
{
    guarded(this, [&] {
        nameBox()->setItems(m_store.names());
    });
}

void Tsaveeng::BitBtn1Click()
{
    guarded(this, [&] {
        const QString name = nameText();
        if (!m_store.isValidName(name)) {
            Messages::show(this, m_store.refusedMessage(name));
            return;
        }
        // An existing name is saved again without a question; m_saved is set only once the save
        // finished, and the name is added to the box only if it is not there already, so the box
        // never lists it twice.
        if (succeeded([&] { m_store.save(name, m_engines); })) {
            m_saved = true;
            if (!insavelist(name))
                nameBox()->addItem(name);
            closeAfterOk();
        } else {
            closeAfterFailure();
        }
    });
}
