#pragma once
// The form page of the back office (the settings screens and the profile): its frame, cards,
// loading placeholder, two-column card layout, error bar and number input. The screen
// owns the values and the actions; the parts show them. The other fields (SettingsField,
// SettingsSelect, SettingsSwitchRow) live in the kit's ui/ui_form_fields.h; the write guard in
// features/settings/settings_guard.h. Screens update the parts in place (signals blocked) when
// their state changes, so focus and caret survive typing.

#include "app_state/app_state.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_page_blocks.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kordal {

class PageHeader;
class DataError;
class Fab;
class SizeClassWatch;

// The frame of a settings page: header, lock strip, offline strip, load-error panel, then the
// body, in one scrolling list limited to the content width. The Save button sits in the
// header on expanded and wider windows and in a full-width bottom bar otherwise.
class SettingsScaffold : public QWidget {
  Q_OBJECT
public:
  struct Fields {
    AppState *appState = nullptr;
    KitIcon icon = KitIcon::infoOutline;
    QString title = {};
    QString subtitle = {};
    std::function<void()> onRetry = {};
    std::function<void()> onSave = {}; // none: no Save button
    QList<QWidget *> headerActions = {};
    // The floating add button over the list (shown below the expanded size class).
    struct AddButton {
      QString label = {};
      QString key = {};
      std::function<void()> onPressed = {};
    };
    std::optional<AddButton> addButton = {};
    // The page holds edits not saved yet: a returning connection does not reload over them.
    std::function<bool()> hasChanges = {};
  };

  explicit SettingsScaffold(Fields fields, QWidget *parent = nullptr);

  // Takes the block over and appends it to the body.
  void addBody(QWidget *block);
  void setLoading(bool loading);
  void setSaving(bool saving);
  void setError(std::optional<QString> error);
  void setLockReason(std::optional<QString> reason);
  // Save stays disabled until a load has read an answer (true from the start).
  void setLoaded(bool loaded);
  // Whether the values shown came from the server just now (true from the start). A stored
  // copy says so and keeps Save off; when the connection returns the page reloads through
  // onRetry, unless hasChanges, which keeps the edits and says so.
  void setFromServer(bool fromServer);
  bool fromServer() const { return _fromServer; }

  // "Offline — showing the last saved settings. Saving needs a connection."
  static QString offlineText(const AppState &appState);
  static QString saveText(const AppState &appState, bool saving);

  QWidget *lockStrip() const { return _lockStrip; }
  QWidget *offlineStrip() const { return _offlineStrip; }
  QWidget *staleStrip() const { return _staleStrip; }
  QWidget *keptStrip() const { return _keptStrip; }
  DataError *errorPanel() const { return _errorPanel; }
  PageHeader *header() const { return _header; }
  Fab *addButton() const { return _fab; }

protected:
  void showEvent(QShowEvent *event) override;

private:
  void _buildHeader();
  void _update();
  void _onState();

  Fields _f;
  bool _loading = false;
  bool _saving = false;
  bool _loaded = true;
  bool _fromServer = true;
  bool _wasOnline = true;
  bool _changesKept = false;
  std::optional<QString> _error;
  std::optional<QString> _lockReason;
  QVBoxLayout *_column = nullptr;
  QVBoxLayout *_top = nullptr;
  QVBoxLayout *_body = nullptr;
  PageHeader *_header = nullptr;
  QWidget *_lockStrip = nullptr;
  QWidget *_offlineStrip = nullptr;
  QWidget *_staleStrip = nullptr;
  QWidget *_keptStrip = nullptr;
  QPointer<DataError> _errorPanel;
  QWidget *_bottomBar = nullptr;
  QPointer<QPushButton> _headerSave;
  QPushButton *_bottomSave = nullptr;
  SizeClassWatch *_watch = nullptr;
  Fab *_fab = nullptr;
};

// A dense one-line input for a decimal number: the text as typed (nothing is filtered), the
// suffix icon at its end, the number keyboard hint. Each edit calls onChanged with the text.
class SettingsNumberField : public QLineEdit {
  Q_OBJECT
public:
  SettingsNumberField(const QString &text, KitIcon suffixIcon,
                      std::function<void(const QString &)> onChanged = {},
                      std::optional<bool> enabled = std::nullopt, const QString &key = {},
                      QWidget *parent = nullptr);
  // Puts the text without calling onChanged; the caret stays when the text is the same.
  void setTextInPlace(const QString &text);
};

// A titled card: the icon on a tile tinted with the primary colour, the title, the optional
// subtitle, then the children stacked with a gap.
class SettingsCard : public QWidget {
  Q_OBJECT
public:
  SettingsCard(const QString &title, const std::optional<QString> &subtitle, KitIcon icon,
               const QList<QWidget *> &children, QWidget *parent = nullptr);
  void addChild(QWidget *child);
  QLabel *titleLabel() const { return _title; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QVBoxLayout *_layout;
  QLabel *_title = nullptr;
};

// count card-sized grey blocks (210 px high) sharing one shimmer.
QWidget *settingsFormSkeleton(int count, QWidget *parent = nullptr);

// The cards in two columns on expanded and wider windows (first, third … left; second,
// fourth … right), otherwise one column; an empty block for no cards.
class TwoColumnCards : public QWidget {
  Q_OBJECT
public:
  TwoColumnCards(QWidget *context, const QList<QWidget *> &cards, QWidget *parent = nullptr);
  bool twoColumns() const { return _two; }

private:
  void _arrange(bool two);
  QList<QWidget *> _cards;
  bool _two = false;
  bool _arranged = false;
  SizeClassWatch *_watch = nullptr;
};
QWidget *twoColumnCards(QWidget *context, const QList<QWidget *> &cards);

// "Something went wrong · " and the error's text, on a host captured earlier.
void showSettingsError(const Messenger &host, const AppState &appState, const QString &error);

} // namespace kordal
