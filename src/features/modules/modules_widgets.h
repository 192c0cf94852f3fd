#pragma once
// Small view pieces of the modules feature: the rounded outlined card, the centred message,
// the record card and the attendance banner.

#include "core/json.h"
#include "ui/ui_icons.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kordal::detail {

// A rounded box filled with the surface and outlined with the divider colour (or filled with
// a dark colour for a hero card); children go into its layout.
class ModulesCardFrame : public QWidget {
  Q_OBJECT
public:
  explicit ModulesCardFrame(QWidget *parent = nullptr, bool dark = false);
  QVBoxLayout *body() const { return _body; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QVBoxLayout *_body = nullptr;
  bool _dark;
};

// A large muted icon above a centred text, in the middle of the free space.
class MessageState : public QWidget {
  Q_OBJECT
public:
  MessageState(KitIcon icon, const QString &text, QWidget *parent = nullptr);
  QString text() const;

private:
  QLabel *_text = nullptr;
};

// One card per record: the title, the plain fields in rows of 190 px items, the action.
class DataCard : public ModulesCardFrame {
  Q_OBJECT
public:
  explicit DataCard(const Json &record, QWidget *action = nullptr, QWidget *parent = nullptr);
  QString title() const { return _titleText; }
  // "Label: value" of every field shown, in order.
  QStringList fieldTexts() const { return _fieldTexts; }

private:
  QString _titleText;
  QStringList _fieldTexts;
};

// The attendance status banner.
class HeroStatus : public ModulesCardFrame {
  Q_OBJECT
public:
  HeroStatus(KitIcon icon, const QString &title, const QString &subtitle,
             QWidget *parent = nullptr);
  QString title() const { return _title; }
  QString subtitle() const { return _subtitle; }

private:
  QString _title;
  QString _subtitle;
};

// A label showing outside text as plain text, word-wrapped, at most maxLines lines.
QLabel *modulesPlainLabel(const QString &text, int maxLines = 0, QWidget *parent = nullptr);

} // namespace kordal::detail
