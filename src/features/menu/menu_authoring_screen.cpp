/*
 * Builds the menu authoring page: a header with a refresh button, a tab bar for categories (tab 0)
 * and items (tab 1), an offline banner, and per tab a stack of a loading skeleton and a scrolling
 * column of tools (quick create card, presets card, CSV card, summary of existing names). load
 * reads menu items and then categories through the app state's cached reads, keeps the rows, and
 * passes them through _showNames and _refresh, which also places lock and error banners and turns
 * the tools on or off from the writer's refusals. Every writer on the page, whether a quick card,
 * the generator sheet or the CSV sheet, gets its create callback from _creator and its follow-up
 * from _afterWriter, so a successful write reloads the rows and ends in a summary snack. A
 * QuickCreateCard subclass must call formColumn, build its fields, add buttonRow, call setFields
 * and then finishCard, in that order.
 */
#include "features/menu/menu_authoring_screen.h"

#include "app_state/app_state.h"
#include "app_state/state_slice.h"
#include "core/async.h"
#include "core/responsive.h"
#include "data/error_text.h"
#include "data/export_files.h"
#include "features/menu/menu_authoring_sheets.h"
#include "features/menu/menu_shared.h"
#include "features/menu/menu_texts.h"
#include "features/menu/menu_writes.h"
#include "features/menu/model/menu_csv.h"
#include "features/menu/model/menu_presets.h"
#include "features/menu/model/menu_rows.h"
#include "ui/max_content_width.h"
#include "ui/ui_button_text.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_responsive.h"
#include "ui/ui_skeleton.h"
#include "ui/ui_spinner.h"
#include "ui/ui_text_label.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace kordal {
namespace {

// Fixed width of the price field when it sits beside the category on medium and wider windows.
constexpr int kPriceWidth = 140;
// At most this many existing category names are offered as chips under the item's category field.
constexpr int kCategoryChips = 8;

// The label serves as both placeholder and accessible name, and the key becomes the object name.
QLineEdit *authoringField(const QString &label, const QString &key, QWidget *parent) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(key);
  field->setPlaceholderText(label);
  field->setAccessibleName(label);
  return field;
}

// Gives one entry per row, with an empty string for a row whose "name" is absent or not a string,
// so positions match the rows; for example [{"name":"Tea"},{"id":3}] gives ["Tea", ""]. Anything
// other than an array gives an empty list.
QStringList rowNames(const Json &rows) {
  QStringList names;
  if (!rows.is_array()) return names;
  names.reserve(int(rows.size()));
  for (const Json &row : rows) {
    const auto it = row.find("name");
    names << (it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                 : QString());
  }
  return names;
}

// Only the exact locale "bn" counts; every other locale takes the English texts.
bool inBengali(const AppState &state) { return state.locale() == QStringLiteral("bn"); }

// Holds a row of chips' room from the start and the most room taken since: chips that come
// with typing or with a reload move nothing below them (the cards and "Browse presets").
void reserveChipRoom(PresetChips *chips) {
  chips->setKeepRoom(true);
  // The throwaway button, styled in the chips' font, measures one chip's height, so the minimum is
  // top margin + that height + bottom margin; it lives on the stack and is gone when the function
  // returns.
  QPushButton probe(buttonText(QStringLiteral("Ag")), chips);
  setKitFont(&probe, TextSize::bodySmall);
  probe.ensurePolished();
  const QMargins margins = chips->layout()->contentsMargins();
  chips->setMinimumHeight(margins.top() + probe.sizeHint().height() + margins.bottom());
}

// The chips' labels of the presets, in the page's language.
template <typename Preset>
QStringList presetChipLabels(const AppState &state, QList<Preset> presets) {
  QStringList labels;
  for (const Preset &preset : presets)
    labels << (inBengali(state) ? preset.bengali : preset.english);
  return labels;
}

// Already-finished tasks, returned by the callbacks below once the page is gone so callers still
// have something to await.
QCoro::Task<BulkResult> noBulkResult() { co_return BulkResult{}; }
QCoro::Task<> noAfterWrite() { co_return; }

// The page is re-checked when the coroutine starts, since it may have been destroyed between the
// callback and this call.
QCoro::Task<> pageAfterWrite(QPointer<MenuAuthoringScreen> page, BulkResult result) {
  if (!page) co_return;
  co_await page->afterWrite(std::move(result));
}

} // namespace

// Only stores the callbacks; the widgets come from the subclass constructor through the helpers
// below.
QuickCreateCard::QuickCreateCard(AppState &state, CreateDrafts onCreate, AfterWrite afterWrite,
                                 QWidget *parent)
    : QWidget(parent), _state(state), _onCreate(std::move(onCreate)),
      _afterWrite(std::move(afterWrite)) {}

// The spinner sits to the left of the button and stays hidden until refresh sees _busy; a click
// starts submit without waiting for it.
QWidget *QuickCreateCard::buttonRow(const QString &label, const QString &key) {
  auto *row = new QWidget(this);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, Spacing::xs, 0, 0);
  _submit = new QPushButton(kitIcon(KitIcon::add, ColorRole::onPrimary), buttonText(label), row);
  _submit->setObjectName(key);
  setButtonKind(_submit, ButtonKind::primary);
  connect(_submit, &QPushButton::clicked, this,
          [this] { fireAndForget(submit(), QStringLiteral("Menu quick create")); });
  _spinner = new Spinner(18, 2, row);
  _spinner->hide();
  layout->addWidget(_spinner);
  layout->addWidget(_submit);
  layout->addStretch(1);
  return row;
}

// Must come before the fields are built, since subclasses parent them to _form, and finishCard
// later hands _form to the card.
QVBoxLayout *QuickCreateCard::formColumn() {
  _form = new QWidget(this);
  auto *column = new QVBoxLayout(_form);
  column->setContentsMargins(0, Spacing::xs, 0, 0);
  column->setSpacing(Spacing::sm);
  return column;
}

// The first list is enabled and disabled together by refresh; the second is emptied after a create
// that made something.
void QuickCreateCard::setFields(QList<QLineEdit *> fields, QList<QLineEdit *> cleared) {
  _fields = std::move(fields);
  _cleared = std::move(cleared);
}

// The card gets no actions, since the submit button is already inside the form; the closing
// refresh sets the first enabled state, which leaves submit off while the fields are empty.
void QuickCreateCard::finishCard(KitIcon icon, const QString &title, const QString &text) {
  auto *card = new AuthoringToolCard(icon, title, text, {}, _form, this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(card);
  refresh();
}

// Returns early on an unchanged value, so the page's repeated refreshes cost nothing here.
void QuickCreateCard::setAllowed(bool allowed) {
  if (allowed == _allowed) return;
  _allowed = allowed;
  refresh();
}

void QuickCreateCard::refresh() {
  for (QLineEdit *field : _fields) field->setEnabled(_allowed && !_busy);
  // draft() is rebuilt from the fields on every call, which is why the text-changed handlers call
  // refresh: the button follows whether the current input would make a valid draft.
  if (_submit) _submit->setEnabled(_allowed && !_busy && draft().has_value());
  if (_spinner) _spinner->setVisible(_busy);
}

// A second press while busy, or a press while refused, does nothing, so one card has at most one
// create in flight.
QCoro::Task<> QuickCreateCard::submit() {
  if (!_allowed || _busy) co_return;
  const std::optional<MenuDraft> one = draft();
  if (!one) co_return;
  auto drafts = std::make_shared<QList<MenuDraft>>(QList<MenuDraft>{*one});
  _busy = true;
  refresh();
  // Callbacks, state and messenger are copied into locals before the await, because the card can
  // be destroyed while the create runs; after that, members are touched only when self is still
  // alive.
  QPointer<QuickCreateCard> self(this);
  const CreateDrafts create = _onCreate;
  const AfterWrite afterWrite = _afterWrite;
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  BulkResult result;
  try {
    // No progress callback is passed, as a single draft has no list to update.
    result = co_await create(*drafts, {});
  } catch (...) {
    const QString text = errorText(std::current_exception());
    // On failure the error becomes a snack and the fields keep their text for another try.
    showSnackOn(messenger, errorSnackText(state, text));
    if (self) {
      _busy = false;
      refresh();
    }
    co_return;
  }
  if (self) {
    _busy = false;
    // Fields are cleared only when at least one record was made, so a refused or failed draft
    // stays editable.
    if (result.created > 0)
      for (QLineEdit *field : _cleared) field->clear();
    refresh();
  }
  // Runs from the local copy even when the card is gone, so the page still reloads and shows the
  // summary.
  if (afterWrite) co_await afterWrite(result);
}

QuickCreateCategory::QuickCreateCategory(AppState &state, CreateDrafts onCreate,
                                         AfterWrite afterWrite, QWidget *parent)
    : QuickCreateCard(state, std::move(onCreate), std::move(afterWrite), parent) {
  setObjectName(QStringLiteral("quick-category"));
  QVBoxLayout *column = formColumn();
  QWidget *form = _form;
  _name = authoringField(state.bilingual(MenuText::categoryName),
                         QStringLiteral("quick-category-name"), form);
  _description = authoringField(state.bilingual(MenuText::descriptionOptional),
                                QStringLiteral("quick-category-description"), form);
  _chips = new PresetChips(
      {}, [this](const QString &label) { _name->setText(label); }, form);
  reserveChipRoom(_chips);
  column->addWidget(_name);
  column->addWidget(_description);
  column->addWidget(_chips);
  column->addWidget(
      buttonRow(state.bilingual(MenuText::addCategory), QStringLiteral("quick-category-add")));
  // Enter in the name moves to the description, and Enter there submits, so the card can be filled
  // from the keyboard alone.
  connect(_name, &QLineEdit::returnPressed, this, [this] { _description->setFocus(); });
  connect(_description, &QLineEdit::returnPressed, this,
          [this] { fireAndForget(submit(), QStringLiteral("Menu quick create")); });
  // Each keystroke in the name replaces the preset chips with the matches for the text so far, in
  // the page's language.
  connect(_name, &QLineEdit::textChanged, this, [this](const QString &text) {
    _chips->setLabels(presetChipLabels(_state, categoryPresetMatches(text)));
    refresh();
  });
  setFields({_name, _description}, {_name, _description});
  finishCard(KitIcon::add, state.bilingual(MenuText::quickCategory),
             state.bilingual(MenuText::quickCategoryText));
}

// The name is trimmed and must be non-empty ("  " gives no draft); the description may be empty.
std::optional<MenuDraft> QuickCreateCategory::draft() const {
  const QString name = _name->text().trimmed();
  if (name.isEmpty()) return std::nullopt;
  MenuDraft d;
  d.name = name;
  d.description = _description->text().trimmed();
  return d;
}

QuickCreateItem::QuickCreateItem(AppState &state, CreateDrafts onCreate, AfterWrite afterWrite,
                                 QWidget *parent)
    : QuickCreateCard(state, std::move(onCreate), std::move(afterWrite), parent) {
  setObjectName(QStringLiteral("quick-item"));
  QVBoxLayout *column = formColumn();
  QWidget *form = _form;
  _name =
      authoringField(state.bilingual(MenuText::itemName), QStringLiteral("quick-item-name"), form);
  _chips = new PresetChips(
      {}, [this](const QString &label) { usePreset(label); }, form);
  reserveChipRoom(_chips);
  _price =
      authoringField(state.bilingual(MenuText::price), QStringLiteral("quick-item-price"), form);
  _price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  setInputPrefix(_price, QStringLiteral("৳"));
  _category = authoringField(state.bilingual(MenuText::category),
                             QStringLiteral("quick-item-category"), form);
  auto *categoryBox = new QWidget(form);
  auto *categoryColumn = new QVBoxLayout(categoryBox);
  categoryColumn->setContentsMargins(0, 0, 0, 0);
  categoryColumn->setSpacing(Spacing::xxs);
  categoryColumn->addWidget(_category);
  auto *note =
      new KitLabel(state.bilingual(MenuText::createdIfMissing), TextRole::caption, categoryBox);
  setInk(note, ColorRole::secondaryText);
  categoryColumn->addWidget(note);
  auto *pair = new QWidget(form);
  // The side-by-side or stacked choice is made once here from the parent's window size.
  const bool wide = isAtLeast(parent, WindowSize::medium);
  QBoxLayout *pairLayout = wide ? static_cast<QBoxLayout *>(new QHBoxLayout(pair))
                                : static_cast<QBoxLayout *>(new QVBoxLayout(pair));
  pairLayout->setContentsMargins(0, 0, 0, 0);
  pairLayout->setSpacing(Spacing::md);
  if (wide) _price->setFixedWidth(kPriceWidth);
  pairLayout->addWidget(_price, 0, Qt::AlignTop);
  pairLayout->addWidget(categoryBox, 1);
  _categoryChips = new PresetChips(
      {}, [this](const QString &label) { _category->setText(label); }, form);
  reserveChipRoom(_categoryChips);
  _code = authoringField(state.bilingual(MenuText::productCodeOptional),
                         QStringLiteral("quick-item-code"), form);
  column->addWidget(_name);
  column->addWidget(_chips);
  column->addWidget(pair);
  column->addWidget(_categoryChips);
  column->addWidget(_code);
  column->addWidget(
      buttonRow(state.bilingual(MenuText::addItem), QStringLiteral("quick-item-add")));
  connect(_name, &QLineEdit::textChanged, this, [this](const QString &text) {
    _chips->setLabels(presetChipLabels(_state, itemPresetMatches(text)));
    refresh();
  });
  connect(_category, &QLineEdit::textChanged, this, [this] { refresh(); });
  connect(_price, &QLineEdit::textChanged, this, [this] { refresh(); });
  // The category is enabled with the others but not cleared after a create, so several dishes can
  // be added to one category in a row.
  setFields({_name, _price, _category, _code}, {_name, _price, _code});
  finishCard(KitIcon::storefront, state.bilingual(MenuText::quickItem),
             state.bilingual(MenuText::quickItemText));
}

// mid copes with fewer names than the cap; with 3 names all 3 become chips.
void QuickCreateItem::setCategoryNames(const QStringList &names) {
  _categoryChips->setLabels(names.mid(0, kCategoryChips));
}

// A label that matches no preset changes nothing; a match fills name, price and category in the
// page's language, which fires the text handlers and so refreshes the button.
void QuickCreateItem::usePreset(const QString &label) {
  const std::optional<MenuItemPreset> preset = findItemPreset(label);
  if (!preset) return;
  const bool bn = inBengali(_state);
  _name->setText(bn ? preset->bengali : preset->english);
  _price->setText(QString::number(preset->price));
  _category->setText(bn ? preset->categoryBengali : preset->categoryEnglish);
}

// Name and category are both required after trimming; the product code is optional and may be
// empty.
std::optional<MenuDraft> QuickCreateItem::draft() const {
  const QString name = _name->text().trimmed();
  const QString category = _category->text().trimmed();
  if (name.isEmpty() || category.isEmpty()) return std::nullopt;
  // A dish needs a price, as in the item form: an empty or unreadable one is refused.
  const std::optional<QString> price = menuCsvPrice(_price->text());
  if (!price) return std::nullopt;
  MenuDraft d;
  d.name = name;
  d.price = *price;
  d.category = category;
  d.code = _code->text().trimmed();
  return d;
}

// The header goes into its own layout slot so _buildHeader can swap it after a change of language.
MenuAuthoringScreen::MenuAuthoringScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("menu-authoring"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _headerSlot = new QVBoxLayout;
  _headerSlot->setContentsMargins(Spacing::md, Spacing::md, Spacing::md, Spacing::sm);
  column->addLayout(_headerSlot);
  _buildHeader();
  _tabs = new QTabBar(this);
  _tabs->setObjectName(QStringLiteral("menu-authoring-tabs"));
  // The two tabs start without text; _refresh names them in the current language.
  _tabs->addTab(QString());
  _tabs->addTab(QString());
  _tabs->setExpanding(false);
  column->addWidget(_tabs);
  // Holds the offline banner; _build refills it and _refresh shows it only while offline.
  _offline = new QWidget(this);
  new QVBoxLayout(_offline);
  _offline->layout()->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, 0);
  column->addWidget(_offline);
  _bodies = new QStackedWidget(this);
  column->addWidget(new MaxContentWidth(_bodies, this), 1);
  // Tab changes drive the body stack; _build sets the stack to the current tab again after each
  // rebuild.
  connect(_tabs, &QTabBar::currentChanged, _bodies, &QStackedWidget::setCurrentIndex);
  _build();
  // _refresh runs again whenever the language, connectivity, presence of a session, demo flag,
  // permissions or user type changes, as these decide the refusals and texts.
  followState(
      this, state,
      [](const AppState &s) {
        // The guards read the session's kind and permissions.
        const std::optional<AuthSession> session = s.session();
        return std::make_tuple(s.locale(), s.isOnline(), session.has_value(),
                               session ? session->demo : false,
                               session ? session->permissions : QStringList(),
                               session ? session->userType : std::nullopt);
      },
      [this](const auto &) { _refresh(); });
  fireAndForget(load(), QStringLiteral("Menu authoring load"));
}

void MenuAuthoringScreen::showTab(int index) { _tabs->setCurrentIndex(index); }

// Deletes any previous header and builds a new one, so after a change of language the title is in
// the new language; a new refresh button is made each time, and the back button and title get this
// page's object names.
void MenuAuthoringScreen::_buildHeader() {
  delete _header;
  _refreshButton = new QPushButton;
  _refreshButton->setObjectName(QStringLiteral("menu-authoring-refresh"));
  setButtonKind(_refreshButton, ButtonKind::icon);
  _refreshButton->setIcon(kitIcon(KitIcon::refresh, ColorRole::onSurface));
  _refreshButton->setIconSize(QSize(20, 20));
  connect(_refreshButton, &QPushButton::clicked, this,
          [this] { fireAndForget(load(), QStringLiteral("Menu authoring load")); });
  PageHeader::Fields fields;
  fields.title = _state.bilingual(MenuText::buildTheMenu);
  fields.actions = {_refreshButton};
  fields.onBack = [this] {
    if (Navigator *navigator = Navigator::of(this)) navigator->popPage(this);
  };
  auto *header = new PageHeader(std::move(fields), this);
  if (QPushButton *back = header->backButton())
    back->setObjectName(QStringLiteral("menu-authoring-back"));
  if (auto *title = header->findChild<QWidget *>(QStringLiteral("page-header-title")))
    title->setObjectName(QStringLiteral("menu-authoring-title"));
  _header = header;
  _headerSlot->addWidget(header);
}

// Returns an empty result once the page is gone; otherwise a MenuWriter is made per call from the
// rows held at that moment, so it sees categories loaded since the callback was handed out.
CreateDrafts MenuAuthoringScreen::_creator(bool items) {
  QPointer<MenuAuthoringScreen> self(this);
  // One key per panel: a batch pressed again after a lost answer sends each draft under the
  // same key; a batch without failures starts a new one.
  return [self, items, key = OperationKey()](
             QList<MenuDraft> &drafts, std::function<void()> progress) -> QCoro::Task<BulkResult> {
    if (!self) return noBulkResult();
    const MenuWriter writer(self->_state, self->_categories, self->_items);
    return items ? writer.createItems(drafts, key, std::move(progress))
                 : writer.createCategories(drafts, key, std::move(progress));
  };
}

AfterWrite MenuAuthoringScreen::_afterWriter() {
  QPointer<MenuAuthoringScreen> self(this);
  return [self](BulkResult result) -> QCoro::Task<> {
    if (!self) return noAfterWrite();
    return pageAfterWrite(self, std::move(result));
  };
}

// Rebuilds both tab bodies from scratch in the current language and records that language for
// _refresh to compare against.
void MenuAuthoringScreen::_build() {
  _builtLocale = _state.locale();
  while (_bodies->count() > 0) {
    QWidget *old = _bodies->widget(0);
    _bodies->removeWidget(old);
    // Old bodies are deleted later, not at once, because this can run inside a handler of one of
    // their widgets.
    old->deleteLater();
  }
  QLayout *offline = _offline->layout();
  // The offline banner is rebuilt too, since its text is in the old language.
  while (QLayoutItem *item = offline->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  offline->addWidget(authoringBanner(KitIcon::wifiOff, _state.bilingual(MenuText::offlineBanner),
                                     QStringLiteral("menu-authoring-offline"), _offline));
  // Index 0 is categories and 1 is items, in the order of the tab bar.
  for (int tab = 0; tab < 2; ++tab) {
    const bool items = tab == 1;
    TabParts &parts = _parts[tab];
    // Resetting the parts forgets the old lock and error banners, which go with the old bodies,
    // and clears shownLock so the next _refresh builds them again.
    parts = TabParts{};
    parts.states = new QStackedWidget(_bodies);
    const int pad = int(pagePadding(this));
    auto *skeleton = new SkeletonList(5, QMargins(pad, pad, pad, pad), false, parts.states);
    skeleton->setObjectName(items ? QStringLiteral("items-skeleton")
                                  : QStringLiteral("categories-skeleton"));
    auto *skeletonPage = new QWidget(parts.states);
    auto *skeletonColumn = new QVBoxLayout(skeletonPage);
    skeletonColumn->setContentsMargins(0, 0, 0, 0);
    skeletonColumn->addWidget(skeleton);
    skeletonColumn->addStretch(1);
    // Page 0 of the states stack is the skeleton and page 1 is the scrolling tools; _refresh picks
    // between them.
    parts.states->addWidget(skeletonPage);
    auto *scroll = new QScrollArea(parts.states);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(pad, Spacing::lg, pad, pad + Spacing::xl);
    list->setSpacing(Spacing::md);
    parts.top = new QVBoxLayout;
    parts.top->setSpacing(Spacing::sm);
    list->addLayout(parts.top);

    const QString csvTitle =
        _state.bilingual(items ? MenuText::importItemsCsv : MenuText::importCategoriesCsv);
    const QString fileName = items ? QStringLiteral("kordal-menu-items-template.csv")
                                   : QStringLiteral("kordal-categories-template.csv");
    auto *browse = new QPushButton(buttonText(_state.bilingual(MenuText::browsePresets)), content);
    browse->setObjectName(items ? QStringLiteral("items-browse-presets")
                                : QStringLiteral("categories-browse-presets"));
    connect(browse, &QPushButton::clicked, this, [this, items] { openGenerator(items); });
    auto *save = new QPushButton(kitIcon(KitIcon::download, ColorRole::primary),
                                 buttonText(_state.bilingual(MenuText::saveTemplate)), content);
    save->setObjectName(items ? QStringLiteral("items-save-template")
                              : QStringLiteral("categories-save-template"));
    connect(save, &QPushButton::clicked, this, [this, items, fileName] {
      const QString language = inBengali(_state) ? QStringLiteral("bn") : QStringLiteral("en");
      const QString csv = items ? menuItemCsvTemplate(language) : categoryCsvTemplate(language);
      fireAndForget(saveCsvTemplate(fileName, csv), QStringLiteral("Menu template save"));
    });
    auto *import = new QPushButton(buttonText(_state.bilingual(MenuText::importCsv)), content);
    import->setObjectName(items ? QStringLiteral("items-import-csv")
                                : QStringLiteral("categories-import-csv"));
    connect(import, &QPushButton::clicked, this, [this, items] { openCsvImport(items); });

    QuickCreateCard *quick = nullptr;
    if (items) {
      // Each rebuild makes new quick cards; the pointers move to them and the old cards go with
      // the old bodies.
      _quickItem = new QuickCreateItem(_state, _creator(true), _afterWriter(), content);
      quick = _quickItem;
    } else {
      _quickCategory = new QuickCreateCategory(_state, _creator(false), _afterWriter(), content);
      quick = _quickCategory;
    }
    list->addWidget(quick);
    list->addWidget(new AuthoringToolCard(
        KitIcon::storefront,
        _state.bilingual(items ? MenuText::suggestedItems : MenuText::suggestCategories),
        _state.bilingual(items ? MenuText::suggestedItemsText : MenuText::suggestCategoriesText),
        {browse}, nullptr, content));
    list->addWidget(new AuthoringToolCard(KitIcon::inventory, csvTitle,
                                          _state.bilingual(MenuText::csvCardText), {save, import},
                                          nullptr, content));
    auto *summary = new ExistingSummary(
        _state, _state.bilingual(items ? MenuText::currentItems : MenuText::currentCategories),
        items ? QStringLiteral("items-summary") : QStringLiteral("categories-summary"), content);
    (items ? _itemSummary : _categorySummary) = summary;
    list->addWidget(summary);
    list->addStretch(1);
    scroll->setWidget(content);
    parts.states->addWidget(scroll);
    // Only these three follow a refusal; saving a template stays enabled because it writes nothing
    // to the menu.
    parts.guarded = {quick, browse, import};
    _bodies->addWidget(parts.states);
  }
  _bodies->setCurrentIndex(_tabs->currentIndex());
  _showNames();
}

// The summaries get every name, empty ones included, while the item card's category chips get only
// non-empty names, of which the first eight are used.
void MenuAuthoringScreen::_showNames() {
  _categorySummary->setNames(rowNames(_categories));
  _itemSummary->setNames(rowNames(_items));
  QStringList categoryNames;
  for (const QString &name : rowNames(_categories))
    if (!name.isEmpty()) categoryNames << name;
  _quickItem->setCategoryNames(categoryNames);
}

void MenuAuthoringScreen::_refresh() {
  // A change of language rebuilds everything before the rest runs, because the steps below write
  // into the new tab parts.
  if (_state.locale() != _builtLocale) {
    _build();
    _buildHeader();
  }
  _refreshButton->setToolTip(_state.bilingual(UiText::refresh));
  _refreshButton->setEnabled(!_loading);
  _tabs->setTabText(0, buttonText(_state.bilingual(MenuText::categoriesTab)));
  _tabs->setTabText(1, buttonText(_state.bilingual(MenuText::itemsTab)));
  _offline->setVisible(!_state.isOnline());

  const MenuWriter writer(_state, _categories, _items);
  // The order matches the tabs: index 0 checks category creation, index 1 checks menu item
  // creation with its method and path.
  const std::optional<QString> refusals[2] = {
      writer.blockReason(QStringLiteral("categories.create")),
      writer.blockReason(QStringLiteral("menu-items.create"), QStringLiteral("POST"),
                         QStringLiteral("/api/tenant/menu-items"))};
  // True only when neither list has rows; the skeleton and the error banner are shown only in that
  // case.
  const bool empty = jsonRows(_categories).empty() && jsonRows(_items).empty();
  for (int tab = 0; tab < 2; ++tab) {
    TabParts &parts = _parts[tab];
    // Only the first load stands behind the skeleton: a reload leaves the tools where they are.
    parts.states->setCurrentIndex(_loading && empty && _loads == 0 ? 0 : 1);
    const QString lock = refusals[tab].value_or(QString());
    // The lock banner is rebuilt only when its text changed, or when a lock is wanted but none is
    // shown, and it goes first in the top area, above any error banner.
    if (lock != parts.shownLock || (!parts.lock && !lock.isEmpty())) {
      delete parts.lock;
      parts.lock = nullptr;
      parts.shownLock = lock;
      if (!lock.isEmpty()) {
        parts.lock = authoringBanner(KitIcon::lock, lock, QStringLiteral("menu-authoring-lock"),
                                     parts.top->parentWidget());
        parts.top->insertWidget(0, parts.lock);
      }
    }
    const bool allowed = !refusals[tab];
    // Quick cards take the refusal through setAllowed, which combines it with their own busy and
    // draft checks; other guarded widgets are simply enabled or disabled.
    for (QWidget *widget : parts.guarded) {
      if (auto *card = qobject_cast<QuickCreateCard *>(widget))
        card->setAllowed(allowed);
      else
        widget->setEnabled(allowed);
    }
    const QString errorShown = authoringBannerText(parts.error);
    // An error is shown only while there are no rows; once rows exist, a failed reload removes the
    // banner and leaves the last rows in view.
    const QString errorWanted = _error && empty ? *_error : QString();
    // Equal texts mean the right banner, or none, is already in place, so nothing is rebuilt.
    if (errorShown == errorWanted) continue;
    delete parts.error;
    parts.error = nullptr;
    if (!errorWanted.isEmpty()) {
      parts.error =
          authoringBanner(KitIcon::errorOutline, *_error, QStringLiteral("menu-authoring-error"),
                          parts.top->parentWidget());
      parts.top->addWidget(parts.error);
    }
  }
}

// Marks the page loading first, which disables the refresh button and shows the skeleton on a
// first load, then reads the items and then the categories one after the other.
QCoro::Task<> MenuAuthoringScreen::load() {
  QPointer<MenuAuthoringScreen> self(this);
  _loading = true;
  _refresh();
  AppState &state = _state;
  const QString menuKey = QStringLiteral("menu");
  const QString menuPath = QStringLiteral("/api/tenant/menu-items");
  const QString categoriesKey = QStringLiteral("categories");
  const QString categoriesPath = QStringLiteral("/api/tenant/categories");
  try {
    Json items = co_await state.cachedRead(menuKey, menuPath);
    // The page can be destroyed during either read, so it is checked after each await before any
    // member is touched.
    if (!self) co_return;
    Json categories = co_await state.cachedRead(categoriesKey, categoriesPath);
    if (!self) co_return;
    _items = jsonRows(items);
    _categories = jsonRows(categories);
    _error.reset();
  } catch (...) {
    if (!self) co_return;
    _error = errorText(std::current_exception());
  }
  if (!self) co_return;
  _loading = false;
  // Counted after failures too, so a failed first load moves from the skeleton to the tools with
  // the error banner.
  ++_loads;
  _showNames();
  _refresh();
}

// The messenger is taken before the reload, since the page can be gone once it returns.
QCoro::Task<> MenuAuthoringScreen::afterWrite(BulkResult result) {
  QPointer<MenuAuthoringScreen> self(this);
  const Messenger messenger = messengerOf(this);
  // Categories made on the way count too: without a reload the next create would POST them
  // again.
  if (result.created > 0 || result.categoriesCreated > 0) co_await load();
  if (!self) co_return;
  // The summary snack is shown even when nothing was created, so refusals and failures are
  // reported as well.
  showSnackOn(messenger, bulkSummary(_state, result), kBulkResultDisplayMs);
}

// The name and text are taken by value so they outlive the await; the snack shows the saved path
// or the error text.
QCoro::Task<> MenuAuthoringScreen::saveCsvTemplate(QString fileName, QString csv) {
  QPointer<MenuAuthoringScreen> self(this);
  const Messenger messenger = messengerOf(this);
  AppState &state = _state;
  QString text;
  try {
    const QString path = co_await saveExport(fileName, csv);
    text = state.bilingual(MenuText::savedPath).arg(path);
  } catch (...) {
    text = errorText(std::current_exception());
  }
  if (!self) co_return;
  showSnackOn(messenger, text);
}

// The sheet is made without a parent and handed to showAuthoringSheet, which takes ownership and
// shows it over this page's window; the pointer is returned while the sheet is still open.
GeneratorSheet *MenuAuthoringScreen::openGenerator(bool items) {
  auto *sheet = new GeneratorSheet(
      _state, _state.bilingual(items ? MenuText::suggestedItems : MenuText::suggestCategories),
      items ? itemTypeOptions() : categoryTypeOptions(), _creator(items), _afterWriter());
  fireAndForget(showAuthoringSheet(this, sheet), QStringLiteral("Menu generator"));
  return sheet;
}

CsvImportSheet *MenuAuthoringScreen::openCsvImport(bool items) {
  // The template is passed as a function of the language, and the parser matches the tab: items or
  // categories.
  CsvImportSheet::Template csvTemplate = items ? &menuItemCsvTemplate : &categoryCsvTemplate;
  auto *sheet = new CsvImportSheet(
      _state, _state.bilingual(items ? MenuText::importItemsCsv : MenuText::importCategoriesCsv),
      std::move(csvTemplate), items ? &parseItemCsvDrafts : &parseCategoryCsvDrafts,
      _creator(items), _afterWriter());
  fireAndForget(showAuthoringSheet(this, sheet), QStringLiteral("Menu CSV import"));
  return sheet;
}

} // namespace kordal

namespace kordal {

// Gives the lock banner's text for tab 0 or 1, and an empty string for any other index or when no
// lock is shown.
QString MenuAuthoringScreen::lockText(int tab) const {
  return tab >= 0 && tab < 2 ? authoringBannerText(_parts[tab].lock) : QString();
}

// True while the tab's states stack shows page 0, the skeleton.
bool MenuAuthoringScreen::showsSkeleton(int tab) const {
  return tab >= 0 && tab < 2 && _parts[tab].states->currentIndex() == 0;
}

// isHidden reflects only this widget's own flag, so the answer holds even while the page itself is
// not on screen.
bool MenuAuthoringScreen::showsOfflineBanner() const { return !_offline->isHidden(); }

} // namespace kordal

#include "moc_menu_authoring_screen.cpp"
