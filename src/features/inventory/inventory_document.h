#pragma once
// The frame of the wastage and production forms (DocumentScaffold) and its pieces: a titled panel,
// the two-column document layout, the card of one document line and the lists' export button.

#include "core/bilingual_text.h"
#include "ui/ui_icons.h"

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

class AppState;
class Navigator;

// A bordered card in the surface colour: the title in bold, then the content at full width.
class InventoryPanel : public QWidget {
  Q_OBJECT
public:
  InventoryPanel(const QString &title, QWidget *content, QWidget *parent = nullptr);

protected:
  void paintEvent(QPaintEvent *event) override;
};

// The main panel (two thirds) beside the side sections (one third) from expanded windows up;
// below that the side sections first, then the main panel.
class InventoryFormGrid : public QWidget {
  Q_OBJECT
public:
  InventoryFormGrid(QWidget *main, const QList<QWidget *> &side, QWidget *parent = nullptr);
  bool sideBySide() const { return _sideBySide; }

protected:
  bool event(QEvent *event) override;

private:
  void _layOut();

  QWidget *_main;
  QList<QWidget *> _side;
  QVBoxLayout *_column = nullptr;
  bool _sideBySide = false;
  bool _laid = false;
};

// The bordered box of one document line: "Item N" with a Delete icon button (the remove key),
// the components above, the fields (side by side from medium windows, else stacked), the
// components below, and the footer row under a divider when given. context: a widget of the
// window the card is for (the size class; compact without one).
QWidget *inventoryLineCard(AppState &state, int index, std::function<void()> onRemove,
                           const QString &removeKey, const QList<QWidget *> &fields,
                           const QList<QWidget *> &above = {}, const QList<QWidget *> &below = {},
                           QWidget *footer = nullptr, const QWidget *context = nullptr);

// The outlined "Export CSV" button with the download icon, key "inventory-export"; disabled while
// busy.
QPushButton *inventoryExportButton(AppState &state, bool busy, std::function<void()> onExport);

// The page of a document form: header with breadcrumbs [list, current], then while loading two
// grey bars, else the sections; a footer bar (absent while loading) with the blocked reason in
// the warning colour, the footer info, Cancel and Save ("Saving..." while saving; disabled while
// saving or blocked). Back and Cancel pop the page when there is one to go back to.
class DocumentScaffold : public QWidget {
  Q_OBJECT
public:
  struct Fields {
    QString title = {};
    std::optional<KitIcon> icon = {};
    std::optional<QString> subtitle = {};
    QString listLabel = {};
    QString currentLabel = {};
    bool loading = false;
    bool saving = false;
    std::optional<QString> blockedReason = {};
    std::function<void()> onSave = {};
    QList<QWidget *> sections = {}; // taken over
    QWidget *footerInfo = nullptr;  // taken over
    // The keys of the blocked reason and of Save, Save's text while saving and the heights of
    // the loading bars.
    QString blockedKey = QStringLiteral("inventory-document-blocked");
    QString saveKey = QStringLiteral("inventory-document-save");
    std::optional<BilingualText> savingText = {};
    QList<int> skeletonHeights = {160, 96};
  };

  DocumentScaffold(AppState &state, Fields fields, QWidget *parent = nullptr);

  void setLoading(bool loading);
  void setSaving(bool saving);
  void setBlockedReason(const std::optional<QString> &reason);
  // The header's subtitle and last breadcrumb, which follow the document's number.
  void setHeading(const std::optional<QString> &subtitle, const QString &currentLabel);

  QPushButton *saveButton() const { return _save; }
  QPushButton *cancelButton() const { return _cancel; }
  QWidget *footer() const { return _footer; }
  QLabel *blockedLabel() const { return _blocked; }

private:
  void _update();
  void _goBack();
  QWidget *_page(const Navigator *navigator);

  AppState &_state;
  Fields _fields;
  QWidget *_skeleton = nullptr;
  QList<QPointer<QWidget>> _sections;
  QWidget *_footer = nullptr;
  QLabel *_blocked = nullptr;
  QPushButton *_cancel = nullptr;
  QPushButton *_save = nullptr;
  QWidget *_header = nullptr;
  QVBoxLayout *_headerSlot = nullptr;
};

} // namespace kordal
