/*
 * Builds what each menu item row looks like: the table's columns and the card used instead of a
 * table row. Each column pairs a cell factory with the plain value behind the cell; the product
 * code column also has a search match. priceCell and statusBadges are shared by the table cells
 * and the card, so both show prices, strike-outs and badges by the same rules. The column lambdas
 * keep AppState only as a pointer, so the state must outlive the columns.
 */
#include "features/menu/menu_items_screen.h"

#include "app_state/app_state.h"
#include "app_state/state_slice.h"
#include "core/async.h"
#include "core/report_export.h"
#include "core/slug.h"
#include "data/api_client.h"
#include "data/error_text.h"
#include "data/export_files.h"
#include "features/menu/menu_authoring_screen.h"
#include "features/menu/menu_item_form.h"
#include "features/menu/menu_item_texts.h"
#include "features/menu/menu_items_parts.h"
#include "features/menu/menu_list_parts.h"
#include "features/menu/menu_shared.h"
#include "features/menu/menu_texts.h"
#include "features/menu/menu_writes.h"
#include "features/orders/model/orders_model.h"
#include "ui/ui_button_text.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_danger_button.h"
#include "ui/ui_data_table.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_icons.h"
#include "ui/ui_list_page.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_size_class_watch.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

// Thumbnail size shared by the image column and the card, so the picture looks the same in both.
constexpr int kItemThumb = 44;

// The price range text of an item with variations; none without both ends.
std::optional<QString> priceRangeText(const Json &row) {
  // Without a range the caller falls back to the "varies" text. Equal ends collapse to one price:
  // ends 120 and 120 give formatMoney(120). Ends 120 and 180 give formatMoney(120) + " – " +
  // formatMoney(180).
  const auto range = itemPriceRange(row);
  if (!range) return std::nullopt;
  if (range->first == range->second) return formatMoney(range->first);
  return formatMoney(range->first) + QStringLiteral(" – ") + formatMoney(range->second);
}

// Plain text keeps names and codes from the data from being read as Qt rich text.
QLabel *plainLabel(const QString &text, QWidget *parent = nullptr) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// With variations the cell shows the range in bold, or the muted "varies" text when no range
// exists. Without variations it shows the bold price, plus the regular price struck out when the
// row has a discount. The right margin of Spacing::lg keeps the right-aligned figures away from
// the next column; price.minWidth counts this margin.
QWidget *priceCell(AppState &state, const Json &row) {
  auto *box = new QWidget;
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, Spacing::lg, 0);
  column->setSpacing(0);
  if (itemHasVariations(row)) {
    const auto range = priceRangeText(row);
    QLabel *label = plainLabel(range.value_or(state.bilingual(MenuItemText::varies)));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only a real range is bold; the fallback text is muted so it doesn't read as a price.
    if (range)
      setKitFont(label, TextSize::bodyMedium, 600);
    else
      setInk(label, ColorRole::secondaryText);
    column->addWidget(label);
    return box;
  }
  QLabel *price = plainLabel(formatMoney(itemPriceValue(row)));
  price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setKitFont(price, TextSize::bodyMedium, 600);
  column->addWidget(price);
  // The struck-out figure is the row's "regularPrice" as given, not the price plus the discount.
  if (jsonDouble(jsonAt(row, "discountAmount")) > 0) {
    QLabel *regular = plainLabel(formatMoney(jsonDouble(jsonAt(row, "regularPrice"))));
    regular->setObjectName(QStringLiteral("menu-item-regular-") + QString::number(rowId(row)));
    regular->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setKitFont(regular, TextSize::bodySmall);
    // The strike is added to the font setKitFont left on the label, so the smaller size is kept.
    QFont font = regular->font();
    font.setStrikeOut(true);
    regular->setFont(font);
    setInk(regular, ColorRole::secondaryText);
    column->addWidget(regular);
  }
  return box;
}

// "Active"/"Inactive", "Featured", then the "Off at" badge, in a row.
QWidget *statusBadges(AppState &state, const Json &row, const Json &branches,
                      std::optional<qint64> prep = std::nullopt) {
  // The table passes no prep, since it has its own prep column; the card passes the minutes so
  // they show beside the badges.
  auto *box = new QWidget;
  auto *line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(Spacing::xs);
  line->addWidget(menuStatusBadge(state, rowIsActive(row)));
  if (itemIsFeatured(row))
    line->addWidget(new StatusBadge(state.bilingual(MenuItemText::featured), StatusTone::warning,
                                    BadgeSize::sm, false));
  if (const auto off = offAtBranches(branches, row)) {
    QString text;
    // The one-name check comes first, so a single off branch is named even when it is every
    // branch. Otherwise "every" wins over the count: 3 of 3 off gives offAtEvery, 2 of 5 gives
    // offAtCount with 2.
    if (off->names.size() == 1)
      text = state.bilingual(MenuItemText::offAtOne).arg(off->names.first());
    else if (off->every)
      text = state.bilingual(MenuItemText::offAtEvery);
    else
      text = state.bilingual(MenuItemText::offAtCount).arg(off->names.size());
    auto *badge = new StatusBadge(text, StatusTone::danger, BadgeSize::sm, true);
    badge->setObjectName(QStringLiteral("menu-item-off-") + QString::number(rowId(row)));
    // With more than one name the text gives no names, so the tooltip lists them all.
    if (off->names.size() != 1) badge->setToolTip(off->names.join(QStringLiteral(", ")));
    line->addWidget(badge);
  }
  if (prep) {
    QLabel *minutes = plainLabel(QString::number(*prep) + u'm');
    setInk(minutes, ColorRole::secondaryText);
    line->addWidget(minutes);
  }
  // The stretch keeps the badges packed to the left.
  line->addStretch(1);
  return box;
}

} // namespace

// Columns in order: code, image, name, price, prep, status. The categories and branches are copied
// into the lambdas, so the cells show the lists as they stood when the columns were built. The
// columns must be built again to show changed lists.
QList<AdminColumn> MenuItemsScreen::menuItemColumns(AppState &state, const Json &categories,
                                                    const Json &branches) {
  // The lambdas hold this pointer rather than a copy of the state.
  AppState *app = &state;
  QList<AdminColumn> columns;

  AdminColumn code;
  code.key = QStringLiteral("productCode");
  code.label = state.bilingual(MenuItemText::productCode);
  code.cell = [](const Json &row) -> QWidget * {
    QLabel *label = plainLabel(productCodeOf(row));
    QFont font = label->font();
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    label->setFont(font);
    // Bold only when the row has its own non-empty "productCode". Any other text productCodeOf
    // gives is shown muted.
    if (rowText(row, "productCode") && !productCodeOf(row).isEmpty())
      setKitFont(label, TextSize::bodyMedium, 600);
    else
      setInk(label, ColorRole::secondaryText);
    return label;
  };
  code.value = [](const Json &row) { return Json(productCodeOf(row).toStdString()); };
  code.match = [](const Json &row, const QString &query) { return matchesProductCode(row, query); };
  code.sortable = true;
  columns << code;

  AdminColumn image;
  image.key = QStringLiteral("image");
  image.label = state.bilingual(MenuText::image);
  image.cell = [](const Json &row) -> QWidget * {
    return new MenuThumb(jsonAt(row, "image"), kItemThumb);
  };
  image.value = [](const Json &row) { return jsonAt(row, "image"); };
  columns << image;

  AdminColumn name;
  name.key = QStringLiteral("name");
  name.label = state.bilingual(MenuText::name);
  name.cell = [categories](const Json &row) -> QWidget * {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *title = new KitLabel(rowName(row));
    setKitFont(title, TextSize::bodyMedium, 600);
    column->addWidget(title);
    QLabel *category = plainLabel(menuCategoryName(categories, itemCategoryId(row)));
    setKitFont(category, TextSize::bodySmall);
    setInk(category, ColorRole::secondaryText);
    column->addWidget(category);
    return box;
  };
  name.value = [](const Json &row) { return Json(rowName(row).toStdString()); };
  name.sortable = true;
  name.flex = 2;
  columns << name;

  AdminColumn price;
  price.key = QStringLiteral("price");
  price.label = state.bilingual(MenuItemText::price);
  price.cell = [app](const Json &row) -> QWidget * { return priceCell(*app, row); };
  price.value = [](const Json &row) { return Json(itemPriceValue(row)); };
  price.sortable = true;
  price.numeric = true;
  // Room for a price range of the usual length in its bold type, beside the cell's margin.
  price.minWidth = QFontMetrics(kitFont(TextSize::bodyMedium, 600))
                       .horizontalAdvance(QStringLiteral("৳000.00 – ৳000.00")) +
                   Spacing::lg + 12;
  columns << price;

  AdminColumn prep;
  prep.key = QStringLiteral("prep");
  prep.label = state.bilingual(MenuItemText::prep);
  prep.cell = [](const Json &row) -> QWidget * {
    const auto minutes = itemPrepMinutes(row);
    // "-" marks an item with no prep time; its value counts as 0.
    QLabel *label = plainLabel(minutes ? QString::number(*minutes) + u'm' : QStringLiteral("-"));
    setInk(label, ColorRole::secondaryText);
    return label;
  };
  prep.value = [](const Json &row) { return Json(itemPrepMinutes(row).value_or(0)); };
  columns << prep;

  AdminColumn status;
  status.key = QStringLiteral("status");
  status.label = state.bilingual(MenuText::status);
  status.cell = [app, branches](const Json &row) -> QWidget * {
    return statusBadges(*app, row, branches);
  };
  // Room for the status badge, the featured badge and the "Off at" badge side by side.
  status.minWidth = 240;
  columns << status;
  return columns;
}

// The card used in place of a table row. It shows the thumbnail, bold name, and a meta line
// joining the product code and category name with " · ". The price follows priceCell's rules in
// larger type. The badge row carries the prep minutes, because the card has no prep column. The
// actions given by the caller go at the bottom.
QWidget *MenuItemsScreen::_card(const Json &row, const QList<QWidget *> &actions) {
  auto *card = new MenuListCard;
  card->setObjectName(QStringLiteral("menu-item-card-") + QString::number(rowId(row)));
  auto *top = new QHBoxLayout;
  top->setSpacing(Spacing::md);
  top->addWidget(new MenuThumb(jsonAt(row, "image"), kItemThumb, card), 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xs);
  auto *name = new KitLabel(rowName(row), TextRole::body, card);
  setKitFont(name, TextSize::bodyMedium, 700);
  texts->addWidget(name);
  QLabel *meta = plainLabel(
      menuItemsJoinDot(productCodeOf(row), menuCategoryName(_categories, itemCategoryId(row))),
      card);
  setKitFont(meta, TextSize::bodySmall);
  setInk(meta, ColorRole::secondaryText);
  texts->addWidget(meta);
  auto *priceLine = new QHBoxLayout;
  priceLine->setSpacing(Spacing::sm);
  if (itemHasVariations(row)) {
    QLabel *price =
        plainLabel(priceRangeText(row).value_or(_state.bilingual(MenuItemText::varies)), card);
    setKitFont(price, TextSize::bodyMedium, 700);
    priceLine->addWidget(price);
  } else {
    QLabel *price = plainLabel(formatMoney(itemPriceValue(row)), card);
    setKitFont(price, TextSize::bodyLarge, 800);
    priceLine->addWidget(price);
    if (jsonDouble(jsonAt(row, "discountAmount")) > 0) {
      QLabel *regular = plainLabel(formatMoney(jsonDouble(jsonAt(row, "regularPrice"))), card);
      QFont font = regular->font();
      font.setStrikeOut(true);
      regular->setFont(font);
      setInk(regular, ColorRole::secondaryText);
      priceLine->addWidget(regular);
    }
  }
  priceLine->addStretch(1);
  texts->addLayout(priceLine);
  top->addLayout(texts, 1);
  card->column()->addLayout(top);
  // The badges are added below the thumbnail and text row, across the full card width.
  card->column()->addWidget(statusBadges(_state, row, _branches, itemPrepMinutes(row)));
  card->addActions(actions);
  return card;
}

} // namespace kordal
