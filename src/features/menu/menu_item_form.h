#pragma once
// The body of the sheet in which a menu item is created or edited: seven sections that write
// each change straight into the shared MenuItemFormState, the validation the save runs first,
// the final-price panels, the variations and combo editors, the branch switches and the inline
// category creation. The opener puts it in a FormSheet and runs the save.

#include "core/json.h"
#include "features/menu/model/menu_item_data.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace kordal {

class AppState;
class KitLabel;
class MenuDateTimeField;
class MenuDropdown;
class MenuImageField;
class MenuItemField;
class PresetChips;

class MenuItemFormContent : public QWidget {
  Q_OBJECT
public:
  // Creates a category of that name; its id, or none.
  using CreateCategory = std::function<QCoro::Task<std::optional<qint64>>(QString name)>;

  struct Params {
    AppState *appState = nullptr;
    std::shared_ptr<MenuItemFormState> form; // edited in place; the save reads the same object
    Json categories = Json::array();
    Json kitchens = Json::array();        // no kitchens: no Kitchen field
    Json outlets = Json::array();         // no outlets: no revenue owner field
    Json branches = Json::array();        // fewer than two: no branch availability
    Json comboCandidates = Json::array(); // the items a combo line may hold
    Json allItems = Json::array();        // for the product-code check
    std::optional<qint64> itemId{};       // none for a new item
    CreateCategory onCreateCategory{};    // none: no "Create category…" button
  };

  explicit MenuItemFormContent(Params params, QWidget *parent = nullptr);
  ~MenuItemFormContent() override;

  MenuItemFormState &form() const { return *_p.form; }
  // Runs every rule, shows the errors; true when there are none.
  bool validate();
  // Field key to error text.
  const QMap<QString, QString> &errors() const { return _errors; }
  int fieldVersion() const { return _fieldVersion; }
  // A lock text dims the whole form and blocks its input; none gives it back.
  void setLockText(std::optional<QString> text);
  const std::optional<QString> &lockText() const { return _lock; }
  // The input that takes the focus when the form opens.
  QWidget *initialFocus() const;
  // Waits for a running image upload and puts its outcome into the form; at once when none
  // runs. The save awaits it before it builds the item body; the form may close meanwhile.
  QCoro::Task<> settleImage() const;
  MenuImageField *imageField() const { return _image; }

  // The user's steps, as the controls make them.
  void applyChip(const QString &label);
  QCoro::Task<> pickDateTime(QString fieldKey); // "discountStartAt" or "discountEndAt"
  QCoro::Task<> createCategory();
  QStringList chipLabels() const;
  // The "Something went wrong · …" text of the last failed inline category creation.
  const QString &categoryFailure() const { return _categoryFailure; }

private:
  struct VariationCard {
    QWidget *card = nullptr;
    QLabel *finalPrice = nullptr;
  };

  void _buildBasics(QVBoxLayout *column);
  void _buildPricing(QVBoxLayout *column);
  void _buildCombo(QVBoxLayout *column);
  void _buildDetails(QVBoxLayout *column);
  void _buildImage(QVBoxLayout *column);
  void _buildStatus(QVBoxLayout *column);
  void _buildBranches(QVBoxLayout *column);

  MenuItemField *_field(const QString &key, const QString &label, int mark, QWidget *control,
                        const QString &help = {});
  QLineEdit *_textInput(const QString &key, const QString &placeholder, const QString &text,
                        std::function<void(const QString &)> write);
  void _rebuildNameBlock();
  void _rebuildPriceBlock();
  void _rebuildVariations();
  void _rebuildCombo();
  void _addVariation();
  void _deleteVariation(int index);
  void _makeDefault(int index);
  void _setHasVariations(bool on);
  void _setCombo(bool on);

  // After every edit: redraw, then revalidate the fields that already show an error.
  void _changed();
  void _refresh();
  QString _errorText(const MenuItemError &error) const;
  QMap<QString, QString> _errorsOf(const QList<MenuItemError> &errors) const;

  Params _p;
  AppState &_state;
  QMap<QString, QString> _errors;
  int _fieldVersion = 0;
  std::optional<QString> _lock;
  QString _categoryFailure;
  QHash<QString, MenuItemField *> _fields;

  QWidget *_sections = nullptr;
  QVBoxLayout *_nameHost = nullptr;
  QWidget *_nameBlock = nullptr;
  QLineEdit *_name = nullptr;
  PresetChips *_chips = nullptr;
  QLineEdit *_productCode = nullptr;
  QLineEdit *_slug = nullptr;
  MenuDropdown *_category = nullptr;
  QVBoxLayout *_categoryHost = nullptr;
  QPlainTextEdit *_description = nullptr;

  QCheckBox *_hasVariations = nullptr;
  QWidget *_pricing = nullptr;
  QVBoxLayout *_priceHost = nullptr;
  QWidget *_priceBlock = nullptr;
  QLineEdit *_price = nullptr;
  QLineEdit *_discount = nullptr;
  QWidget *_finalPanel = nullptr;
  QLabel *_finalRegular = nullptr;
  QLabel *_finalEffective = nullptr;
  MenuDateTimeField *_start = nullptr;
  MenuDateTimeField *_end = nullptr;

  QWidget *_variationsEditor = nullptr;
  QVBoxLayout *_variationList = nullptr;
  QLabel *_variationsError = nullptr;
  QList<VariationCard> _variationCards;

  QCheckBox *_isCombo = nullptr;
  QWidget *_comboEditor = nullptr;
  QVBoxLayout *_comboList = nullptr;
  QLabel *_comboError = nullptr;

  MenuImageField *_image = nullptr;
};

} // namespace kordal
