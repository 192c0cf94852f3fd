/*
 * Decides whether a support write may go ahead and uploads one attachment. supportWriteBlock
 * returns a bilingual refusal or nullopt, checking offline first and then the demo rule for a POST
 * to the path. uploadSupportAttachment sends the bytes as the multipart "file" field and reads the
 * answer as an attachment.
 */
#include "features/support/support_access.h"

#include "app_state/app_state.h"
#include "data/api_client.h"
#include "features/support/support_texts.h"
#include "ui/ui_page_tasks.h"

namespace kordal {

std::optional<QString> supportWriteBlock(const AppState &state, const QString &path) {
  if (!state.isOnline()) return state.bilingual(SupportText::offlineBlock);
  if (!state.demoMayWrite(QStringLiteral("POST"), path))
    return state.bilingual(SupportText::demoBlock);
  return std::nullopt;
}

QCoro::Task<SupportAttachment> uploadSupportAttachment(AppState &state, QByteArray bytes,
                                                       QString fileName) {
  MultipartForm form;
  form.fileBytes = std::move(bytes);
  form.fileName = fileName;
  // The content type comes from the file name alone, so the name's extension decides it.
  form.contentType = contentTypeForFileName(fileName);
  form.fileField = QStringLiteral("file");
  const Json answer =
      co_await sendRowWrite(state, QString::fromLatin1(kSupportAttachmentsPath), std::move(form));
  co_return SupportAttachment::fromJson(answer);
}

} // namespace kordal
