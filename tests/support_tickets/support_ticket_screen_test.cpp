#include "support_fixture.h"

#include "features/support/support_attachment_picker.h"
#include "features/support/support_thread.h"
#include "features/support/support_ticket_screen.h"
#include "ui/ui_file_picker.h"
#include "ui/ui_list_page.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_web_address.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

namespace kordal {
namespace {

// Records the addresses handed to the system browser.
class UrlRecorder : public QObject {
  Q_OBJECT
public:
  QList<QUrl> opened;
public Q_SLOTS:
  void open(const QUrl &url) { opened << url; }
};

class SupportTicketTest : public SupportTest {
protected:
  SupportTicketScreen *openTicket(qint64 id) {
    auto *column = window->layout() ? static_cast<QVBoxLayout *>(window->layout())
                                    : new QVBoxLayout(window.get());
    auto *screen = new SupportTicketScreen(*state, id);
    column->addWidget(screen);
    screen->show();
    EXPECT_TRUE(waitUntil([screen] { return !screen->loading(); }));
    settleEvents(3);
    return screen;
  }
  void withTicket(Json ticket) {
    server.withStore([&](Json &store) { store["supportTickets"].push_back(std::move(ticket)); });
  }
  std::vector<Json> replies(qint64 id) const {
    return bodiesOf("POST", "/api/tenant/support/tickets/" + std::to_string(id) + "/messages");
  }
};

TEST_F(SupportTicketTest, OfflineWithoutACopyIsNotFoundAndASeenTicketShowsLocked) {
  goOffline();
  SupportTicketScreen *unseen = openTicket(2);
  EXPECT_FALSE(unseen->ticket().has_value());
  ASSERT_NE(unseen->frame()->errorPanel(), nullptr);
  EXPECT_EQ(unseen->frame()->errorPanel()->messageLabel()->text(),
            QStringLiteral("Ticket not found"));
  EXPECT_NE(find<QPushButton>("support-ticket-back"), nullptr);
  delete unseen;

  connectivity.setOnline(true);
  ASSERT_TRUE(waitUntil([&] { return state->isOnline(); }));
  SupportTicketScreen *seen = openTicket(1);
  ASSERT_TRUE(seen->ticket().has_value());
  EXPECT_EQ(find<QWidget>("support-offline-notice"), nullptr);
  EXPECT_EQ(find<QWidget>("support-composer-blocked"), nullptr);
  delete seen;

  goOffline();
  SupportTicketScreen *cached = openTicket(1);
  ASSERT_TRUE(cached->ticket().has_value());
  EXPECT_EQ(cached->ticket()->messages.size(), 3);
  EXPECT_NE(find<QWidget>("support-offline-notice"), nullptr);
  EXPECT_NE(find<QWidget>("support-message-3"), nullptr);
  ASSERT_NE(find<QWidget>("support-composer-blocked"), nullptr);
  const QString reason = QStringLiteral(
      "You are offline. Support tickets are sent live — reconnect to write to Kordal Support.");
  TicketThread *thread = cached->thread();
  ASSERT_NE(thread, nullptr);
  EXPECT_FALSE(thread->replyField()->isEnabled());
  EXPECT_FALSE(thread->sendButton()->isEnabled());
  EXPECT_FALSE(thread->picker()->attachButton()->isEnabled());
  EXPECT_EQ(thread->sendButton()->parentWidget()->toolTip(), reason);
}

TEST_F(SupportTicketTest, TheDemoAccountCannotReply) {
  asDemo();
  SupportTicketScreen *screen = openTicket(1);
  ASSERT_NE(screen->thread(), nullptr);
  EXPECT_NE(find<QWidget>("support-composer-blocked"), nullptr);
  EXPECT_EQ(screen->thread()->sendButton()->parentWidget()->toolTip(),
            QStringLiteral("The public demo cannot open support tickets. Sign in to your own "
                           "restaurant to contact Kordal Support."));
}

TEST_F(SupportTicketTest, AFailedSendKeepsTheReplyAndSuccessClearsItAndReloads) {
  SupportTicketScreen *screen = openTicket(2);
  TicketThread *thread = screen->thread();
  ASSERT_NE(thread, nullptr);
  server.clearRequests();
  server.addFault("POST", "/api/tenant/support/tickets/2/messages",
                  fake::Fault::answer(500, R"({"message":"Support is down."})", 1));
  thread->replyField()->setPlainText(QStringLiteral("  <b>x</b>  "));
  click("support-reply-send");
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · Support is down.")));
  ASSERT_TRUE(waitUntil([&] { return !screen->sending(); }));
  EXPECT_EQ(thread->replyField()->toPlainText(), QStringLiteral("  <b>x</b>  "));

  click("support-reply-send");
  ASSERT_TRUE(waitUntil([&] { return thread->replyField()->toPlainText().isEmpty(); }));
  const auto bodies = replies(2);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(dumpJson(bodies[1]), R"({"message":"<b>x</b>","attachments":[]})");
  ASSERT_TRUE(
      waitUntil([&] { return screen->ticket() && screen->ticket()->messages.size() == 2; }));
  // The reload kept the thread on screen: no placeholder bars, the same thread.
  EXPECT_EQ(find<QWidget>("support-ticket-placeholder"), nullptr);
  EXPECT_EQ(screen->thread(), thread);
  // The thread shows the new message once its rows are rebuilt after the reload.
  const QString rowKey =
      QStringLiteral("support-message-") + QString::number(screen->ticket()->messages.last().id);
  QWidget *row = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (row = find<QWidget>(rowKey)) != nullptr; }));
  QLabel *text = row->findChild<QLabel *>(QStringLiteral("support-bubble-text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), QStringLiteral("<b>x</b>"));
  EXPECT_EQ(text->textFormat(), Qt::PlainText);
}

TEST_F(SupportTicketTest, ImageOnlyReplyAndAttachmentCount) {
  SupportTicketScreen *screen = openTicket(2);
  TicketThread *thread = screen->thread();
  ASSERT_NE(thread, nullptr);
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("shot.png"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("png!");
  f.close();
  setFilesPickerForTests([path](const FilePickRequest &) { return QStringList{path}; });
  click("support-attach-image");
  ASSERT_TRUE(waitUntil([&] { return thread->attachments().size() == 1; }));
  setFilesPickerForTests({});
  settleEvents(3);
  ASSERT_NE(find<KitLabel>("support-reply-count"), nullptr);
  EXPECT_EQ(find<KitLabel>("support-reply-count")->text(), QStringLiteral("1/5"));
  server.clearRequests();
  click("support-reply-send");
  ASSERT_TRUE(waitUntil([&] { return thread->attachments().isEmpty(); }));
  const auto bodies = replies(2);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0]["message"], "");
  ASSERT_EQ(bodies[0]["attachments"].size(), 1u);
  EXPECT_EQ(dumpJson(bodies[0]["attachments"][0]).substr(0, 7), R"({"url":)");
  EXPECT_EQ(bodies[0]["attachments"][0]["name"], "shot.png");
  EXPECT_EQ(bodies[0]["attachments"][0]["size"], 4);
  EXPECT_TRUE(bodies[0]["attachments"][0]["width"].is_null());
}

TEST_F(SupportTicketTest, ResolvedNoticeAuthorsAndBubbleWidths) {
  withTicket(parseJson(std::string_view(R"({"id": 9, "subject": "Done", "status": "resolved",
      "messages": [{"id": 91, "authorType": "system", "body": "Note"},
                   {"id": 92, "authorType": "support", "authorName": "Mina", "body": "Fixed"}]})")));
  SupportTicketScreen *screen = openTicket(9);
  ASSERT_NE(screen->thread(), nullptr);
  EXPECT_NE(find<QWidget>("support-resolved-notice"), nullptr);
  QWidget *system = find<QWidget>("support-message-91");
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(system->findChild<KitLabel *>(QStringLiteral("support-message-author"))->text(),
            QStringLiteral("—"));

  EXPECT_DOUBLE_EQ(TicketThread::bubbleLimit(400), 340);
  EXPECT_DOUBLE_EQ(TicketThread::bubbleLimit(1000), 672);
  TicketThread *thread = screen->thread();
  thread->setParent(nullptr);
  thread->resize(400, 600);
  thread->show();
  settleEvents(3);
  QWidget *bubble = thread->findChild<QWidget *>(QStringLiteral("support-bubble"));
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->maximumWidth(), 340);
  thread->resize(1000, 600);
  settleEvents(3);
  EXPECT_EQ(bubble->maximumWidth(), 672);
  delete thread;
}

TEST(SupportWebAddress, OnlyHttpAndHttpsOpen) {
  UrlRecorder recorder;
  QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
  EXPECT_FALSE(openWebAddress(QStringLiteral("file:///etc/passwd")));
  EXPECT_FALSE(openWebAddress(QStringLiteral("javascript:alert(1)")));
  EXPECT_FALSE(openWebAddress(QStringLiteral("/storage/support/a.png")));
  EXPECT_TRUE(openWebAddress(QStringLiteral("https://example.test/a.png")));
  QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(recorder.opened.size(), 1);
  EXPECT_EQ(recorder.opened[0].toString(), QStringLiteral("https://example.test/a.png"));
}

} // namespace
} // namespace kordal

#include "support_ticket_screen_test.moc"
