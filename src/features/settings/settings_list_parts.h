#pragma once
// The pieces the settings list pages share: the icon tile, a line of outside text, the name in
// bold over a grey caption, the name cell and card of a row, and the write of a record's form.

#include "core/json.h"
#include "core/operation_key.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_theme.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace kordal {

class AppState;
class ListRowCard;

// The name in bold over the caption in small grey text.
QWidget *settingsNameBlock(const QString &name, const QString &caption, QWidget *parent = nullptr);
// A table cell: the tile, then the name block.
QWidget *settingsNameCell(KitIcon icon, const QString &name, const QString &caption);
// A row's card with the tile, the name block and the badge on its top line; the caller adds
// its lines to column, then the actions (addCardActions).
ListRowCard *settingsRowCard(KitIcon icon, const QString &name, const QString &caption,
                             QWidget *badge, QVBoxLayout *&column);

// The offline notice ("settings-offline-strip") after the error panel while the connection is
// gone; nothing online or in the other place.
QList<QWidget *> settingsOfflineStrips(const AppState &state, ListPage::StripPlace place);

// The primary button with the add icon that runs onPressed.
QPushButton *settingsAddButton(const QString &text, const QString &key,
                               std::function<void()> onPressed);

// The write of a record's form under the sheet's key; a failure goes to the message area taken
// before it, and the answer is false.
QCoro::Task<bool> sendSettingsWrite(AppState &state, QString path, Json payload, QString method,
                                    OperationKey key, Messenger messenger);

} // namespace kordal
