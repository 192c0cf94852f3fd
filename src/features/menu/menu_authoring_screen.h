#pragma once
// "Build the menu": a full page with a Categories and an Items tab, each with a quick create,
// a suggested-sets card, a CSV card and the names that exist. Every create goes through the
// bulk operations of a MenuWriter built from the lists of that moment; after a create that made
// rows (categories made on the way included) the page reloads both lists.

#include "core/json.h"
#include "features/menu/menu_authoring_parts.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace kordal {

class AppState;
class CsvImportSheet;
class ExistingSummary;
class GeneratorSheet;
class PresetChips;
class Spinner;

// A one-draft create card; both kinds share the busy and submit frame, the name field with its
// preset chips and the card around the form.
class QuickCreateCard : public QWidget {
  Q_OBJECT
public:
  QuickCreateCard(AppState &state, CreateDrafts onCreate, AfterWrite afterWrite,
                  QWidget *parent = nullptr);
  void setAllowed(bool allowed);
  bool allowed() const { return _allowed; }
  bool busy() const { return _busy; }
  QCoro::Task<> submit();
  QPushButton *submitButton() const { return _submit; }
  QLineEdit *nameField() const { return _name; }
  PresetChips *chips() const { return _chips; }

protected:
  // The draft of the fields; none when a required field is empty.
  virtual std::optional<MenuDraft> draft() const = 0;
  void refresh();
  // The form's column, inside the card that finishCard puts around it.
  QVBoxLayout *formColumn();
  QWidget *buttonRow(const QString &label, const QString &key);
  // fields: off while refused or busy; cleared: emptied after a create that made a row.
  void setFields(QList<QLineEdit *> fields, QList<QLineEdit *> cleared);
  void finishCard(KitIcon icon, const QString &title, const QString &text);

  AppState &_state;
  QWidget *_form = nullptr;
  QLineEdit *_name = nullptr;
  PresetChips *_chips = nullptr;

private:
  CreateDrafts _onCreate;
  AfterWrite _afterWrite;
  bool _allowed = true;
  bool _busy = false;
  QList<QLineEdit *> _fields;
  QList<QLineEdit *> _cleared;
  QPushButton *_submit = nullptr;
  Spinner *_spinner = nullptr;
};

class QuickCreateCategory : public QuickCreateCard {
  Q_OBJECT
public:
  QuickCreateCategory(AppState &state, CreateDrafts onCreate, AfterWrite afterWrite,
                      QWidget *parent = nullptr);
  QLineEdit *descriptionField() const { return _description; }

protected:
  std::optional<MenuDraft> draft() const override;

private:
  QLineEdit *_description = nullptr;
};

class QuickCreateItem : public QuickCreateCard {
  Q_OBJECT
public:
  QuickCreateItem(AppState &state, CreateDrafts onCreate, AfterWrite afterWrite,
                  QWidget *parent = nullptr);
  void setCategoryNames(const QStringList &names);
  QLineEdit *priceField() const { return _price; }
  QLineEdit *categoryField() const { return _category; }
  QLineEdit *codeField() const { return _code; }
  // Fills name, price and category from a preset dish's chip.
  void usePreset(const QString &label);

protected:
  std::optional<MenuDraft> draft() const override;

private:
  QLineEdit *_price = nullptr;
  QLineEdit *_category = nullptr;
  QLineEdit *_code = nullptr;
  PresetChips *_categoryChips = nullptr;
};

class MenuAuthoringScreen : public QWidget {
  Q_OBJECT
public:
  explicit MenuAuthoringScreen(AppState &state, QWidget *parent = nullptr);

  QCoro::Task<> load();
  // After every create: reloads when rows (or categories on the way) were made, then shows the
  // summary for 6 s on the message area taken before the reload.
  QCoro::Task<> afterWrite(BulkResult result);
  QCoro::Task<> saveCsvTemplate(QString fileName, QString csv);

  bool loading() const { return _loading; }
  int loads() const { return _loads; }
  const Json &categories() const { return _categories; }
  const Json &items() const { return _items; }
  std::optional<QString> error() const { return _error; }
  QTabBar *tabs() const { return _tabs; }
  void showTab(int index);
  QuickCreateCategory *quickCategory() const { return _quickCategory; }
  QuickCreateItem *quickItem() const { return _quickItem; }
  ExistingSummary *categorySummary() const { return _categorySummary; }
  ExistingSummary *itemSummary() const { return _itemSummary; }
  // The refusal shown at the top of the tab (0 categories, 1 items); empty when none.
  QString lockText(int tab) const;
  bool showsSkeleton(int tab) const;
  bool showsOfflineBanner() const;

  // Shows the sheet a card opens and gives it (for tests and pictures); the page's reload
  // waits for nothing of it.
  GeneratorSheet *openGenerator(bool items);
  CsvImportSheet *openCsvImport(bool items);

private:
  void _build();
  void _buildHeader();
  void _refresh();
  // The names that exist, in the summaries and the quick item's category chips.
  void _showNames();
  CreateDrafts _creator(bool items);
  AfterWrite _afterWriter();

  AppState &_state;
  Json _categories = Json::array();
  Json _items = Json::array();
  bool _loading = true;
  int _loads = 0;
  std::optional<QString> _error;
  QString _builtLocale;

  QVBoxLayout *_headerSlot = nullptr;
  QWidget *_header = nullptr;
  QPushButton *_refreshButton = nullptr;
  QTabBar *_tabs = nullptr;
  QWidget *_offline = nullptr;
  QStackedWidget *_bodies = nullptr;
  QuickCreateCategory *_quickCategory = nullptr;
  QuickCreateItem *_quickItem = nullptr;
  ExistingSummary *_categorySummary = nullptr;
  ExistingSummary *_itemSummary = nullptr;
  struct TabParts {
    QStackedWidget *states = nullptr; // skeleton, content
    QVBoxLayout *top = nullptr;       // the banners
    QWidget *lock = nullptr;
    QWidget *error = nullptr;
    QList<QWidget *> guarded;
    QString shownLock;
  };
  TabParts _parts[2];
};

} // namespace kordal
