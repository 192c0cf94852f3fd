/*
 * Describes table rows for the admin list: localized status and type labels, badge tones, status
 * colours, and the six list columns. tableColumns reads the app locale and hands off to
 * tableColumnsIn, which picks every column label from a bengali flag. Each column pairs a cell
 * widget factory, where it has one, with a value function that returns a Json, which the list can
 * use for sorting and the export. The floor column copies the floor-name map into its lambdas, so
 * the columns stay usable after the caller's map is gone.
 */
#include "features/tables/tables_columns.h"

#include "app_state/app_state.h"
#include "features/orders/model/orders_model.h"
#include "ui/ui_icon_tile.h"
#include "ui/ui_icons.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kordal {

namespace {

QString labelOf(const AppState &state, const tables::TableText &text) {
  // Both languages are handed to the app state, which picks one from its own setting.
  return state.bilingual(text.en, text.bn);
}

// The text in the language of the columns.
QString tableColumnWord(bool bengali, const QString &en, const QString &bn) {
  return bengali ? bn : en;
}

QString tableColumnWord(bool bengali, const tables::TableText &text) {
  return tableColumnWord(bengali, text.en, text.bn);
}

// A fixed vertical size policy keeps a label from stretching to the height of its table row.
KitLabel *tableLine(const QString &text, TextRole role, ColorRole ink) {
  auto *label = new KitLabel(text, role);
  setInk(label, ink);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

// Aligns the content by putting a stretch on the other side. Any side other than AlignRight ends
// up left aligned.
QWidget *tableCell(QWidget *content, Qt::Alignment side = Qt::AlignLeft) {
  auto *box = new QWidget;
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  if (side == Qt::AlignRight) row->addStretch(1);
  row->addWidget(content, 0, side | Qt::AlignVCenter);
  if (side != Qt::AlignRight) row->addStretch(1);
  return box;
}

// Falls back to the unassigned text when the row has no floor id or the id is not in the map.
QString floorOf(bool bengali, const QMap<qint64, QString> &floorNames, const Json &row) {
  const auto floorId = tableFloorId(row);
  if (floorId) {
    const auto name = floorNames.constFind(*floorId);
    if (name != floorNames.constEnd()) return *name;
  }
  return tableColumnWord(bengali, QStringLiteral("Unassigned floor"),
                         QStringLiteral("নির্ধারিত নয় এমন ফ্লোর"));
}

// The same text the number cell shows as its heading, used as that column's value.
QString numberOrName(const Json &row) { return tableNumberOf(row).value_or(rowName(row)); }

} // namespace

QString tableStatusLabel(const AppState &state, const QString &status) {
  return labelOf(state, tables::tableStatusText(status));
}

QString tableTypeLabel(const AppState &state, const QString &type) {
  return labelOf(state, tables::tableTypeText(type));
}

// Any status other than available, occupied or reserved, including an empty one, gets the muted
// tone.
StatusTone tableStatusTone(const QString &status) {
  if (status == QLatin1String("available")) return StatusTone::success;
  if (status == QLatin1String("occupied")) return StatusTone::danger;
  if (status == QLatin1String("reserved")) return StatusTone::warning;
  return StatusTone::muted;
}

StatusTone tableTypeTone(const QString &type) {
  if (type == QLatin1String("vip")) return StatusTone::primary;
  if (type == QLatin1String("family")) return StatusTone::info;
  if (type == QLatin1String("couple")) return StatusTone::warning;
  if (type == QLatin1String("party")) return StatusTone::success;
  return StatusTone::neutral;
}

// Available and occupied follow the theme; reserved and any other status use fixed colours
// whatever the theme.
QColor tableStatusColor(const QString &status, const Theme &theme) {
  if (status == QLatin1String("available")) return toneColor(StatusTone::success, theme.mode());
  if (status == QLatin1String("occupied")) return theme.color(ColorRole::error);
  if (status == QLatin1String("reserved")) return QColor::fromRgba(kReservedAmber);
  return QColor::fromRgba(kSecondaryTextGrey);
}

QList<AdminColumn> tableColumns(AppState &state, const Theme &,
                                const QMap<qint64, QString> &floorNames) {
  // Bengali is used only when the locale is exactly "bn"; every other locale gets English.
  return tableColumnsIn(state.locale() == QLatin1String("bn"), floorNames);
}

QList<AdminColumn> tableColumnsIn(bool bengali, const QMap<qint64, QString> &floorNames) {
  QList<AdminColumn> columns;

  AdminColumn number;
  number.key = QStringLiteral("tableNumber");
  number.label = tableColumnWord(bengali, QStringLiteral("Table"), QStringLiteral("টেবিল"));
  number.cell = [](const Json &row) -> QWidget * {
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Spacing::sm);
    line->addWidget(primaryIconTile(KitIcon::storefront, 32, box), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(Spacing::xxs);
    const auto tableNumber = tableNumberOf(row);
    const QString name = rowName(row);
    KitLabel *head = tableLine(tableNumber.value_or(name), TextRole::body, ColorRole::onSurface);
    setKitFont(head, TextSize::bodyMedium, 600);
    texts->addWidget(head);
    // A name that merely repeats the number gets no second line.
    if (!name.isEmpty() && (!tableNumber || name != *tableNumber))
      texts->addWidget(tableLine(name, TextRole::caption, ColorRole::secondaryText));
    line->addLayout(texts, 1);
    return box;
  };
  number.value = [](const Json &row) { return Json(numberOrName(row).toStdString()); };
  number.sortable = true;
  number.flex = 2;
  columns << number;

  AdminColumn floor;
  floor.key = QStringLiteral("floor");
  floor.label = tableColumnWord(bengali, QStringLiteral("Floor"), QStringLiteral("তলা"));
  // floorNames is captured by value, so each lambda keeps its own copy of the map.
  floor.cell = [bengali, floorNames](const Json &row) -> QWidget * {
    KitLabel *label =
        tableLine(floorOf(bengali, floorNames, row), TextRole::body, ColorRole::secondaryText);
    return label;
  };
  floor.value = [bengali, floorNames](const Json &row) {
    return Json(floorOf(bengali, floorNames, row).toStdString());
  };
  columns << floor;

  AdminColumn capacity;
  capacity.key = QStringLiteral("capacity");
  capacity.label =
      tableColumnWord(bengali, QStringLiteral("Capacity"), QStringLiteral("ধারণক্ষমতা"));
  // Capacity is given only a value, with no cell factory here.
  capacity.value = [](const Json &row) { return Json(tableCapacity(row)); };
  capacity.sortable = true;
  capacity.numeric = true;
  columns << capacity;

  AdminColumn type;
  type.key = QStringLiteral("type");
  type.label = tableColumnWord(bengali, QStringLiteral("Type"), QStringLiteral("ধরন"));
  type.cell = [bengali](const Json &row) -> QWidget * {
    const QString code = tableType(row);
    return tableCell(new StatusBadge(tableColumnWord(bengali, tables::tableTypeText(code)),
                                     tableTypeTone(code), BadgeSize::sm, false));
  };
  // The value is the localized type label, so the export holds it in the column language. Unlike
  // status, this column is not marked sortable.
  type.value = [bengali](const Json &row) {
    return Json(tableColumnWord(bengali, tables::tableTypeText(tableType(row))).toStdString());
  };
  columns << type;

  AdminColumn minCharge;
  minCharge.key = QStringLiteral("minCharge");
  minCharge.label =
      tableColumnWord(bengali, QStringLiteral("Min charge"), QStringLiteral("ন্যূনতম চার্জ"));
  minCharge.cell = [](const Json &row) -> QWidget * {
    const double amount = tableMinCharge(row).value_or(0.0);
    // An em dash stands for a missing or zero charge, right aligned like the numbers.
    const QString text = amount > 0 ? formatMoney(amount) : QStringLiteral("—");
    return tableCell(tableLine(text, TextRole::body, ColorRole::onSurface), Qt::AlignRight);
  };
  // None is a whole 0 in the export; a stored amount keeps its ".0".
  minCharge.value = [](const Json &row) {
    const auto charge = tableMinCharge(row);
    return charge ? Json(*charge) : Json(0);
  };
  minCharge.sortable = true;
  minCharge.numeric = true;
  columns << minCharge;

  AdminColumn status;
  status.key = QStringLiteral("status");
  status.label = tableColumnWord(bengali, QStringLiteral("Status"), QStringLiteral("স্ট্যাটাস"));
  status.cell = [bengali](const Json &row) -> QWidget * {
    const QString code = tableStatus(row);
    return tableCell(new StatusBadge(tableColumnWord(bengali, tables::tableStatusText(code)),
                                     tableStatusTone(code), BadgeSize::sm, true));
  };
  // Like type, the value is the localized label, not the stored status code.
  status.value = [bengali](const Json &row) {
    return Json(tableColumnWord(bengali, tables::tableStatusText(tableStatus(row))).toStdString());
  };
  columns << status;
  return columns;
}

} // namespace kordal
