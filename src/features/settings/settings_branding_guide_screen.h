#pragma once
// One channel guide of the branding playbook: why the channel matters, its set-up steps as a
// checklist kept on this PC for each tenant and channel, the value for each of the channel's
// fields, a ready-made description in both languages, tips and photo sizes. The header button
// opens the channel's own page in the browser. It writes nothing to the server.

#include "app_state/app_state.h"
#include "features/settings/model/settings_branding.h"
#include "ui/ui_icons.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace kordal {

class BrandingProgressRow;
class BrandingTickRow;
class SettingsCard;

// The icon of a channel on the playbook's list and in the guide's header.
KitIcon brandingGuideIcon(const QString &guideId);

class BrandingGuideScreen : public QWidget {
  Q_OBJECT
public:
  // The kit values are the ones shown when the guide opened; it does not read them again.
  BrandingGuideScreen(AppState &state, const BrandingGuide &guide, BrandKit kit,
                      QWidget *parent = nullptr);

  // Reads the stored steps of this channel; unreadable ones leave the list empty.
  void loadBrandingChecklist();
  // Ticks or unticks one step at once, then stores the list; a failed write is logged.
  void toggleGuideStep(int position);

  QString channelKey() const;
  const QList<int> &doneSteps() const { return _done; }
  const BrandingGuide &guide() const { return _guide; }

protected:
  void showEvent(QShowEvent *event) override;

private:
  void _buildHeader();
  void _updateChecklist();
  QString _filled(const BilingualText &text) const;

  AppState &_state;
  const BrandingGuide &_guide;
  BrandKit _kit;
  QList<int> _done;
  QWidget *_headerHolder = nullptr;
  bool _headerBuilt = false;
  SettingsCard *_checklistCard = nullptr;
  BrandingProgressRow *_progress = nullptr;
  QList<BrandingTickRow *> _stepRows;
};

} // namespace kordal
