#pragma once
// Why a support write is refused right now, and the upload of one image attachment.

#include "features/support/model/support_model.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace kordal {

class AppState;

inline constexpr auto kSupportTicketsPath = "/api/tenant/support/tickets";
inline constexpr auto kSupportAttachmentsPath = "/api/tenant/support/attachments";

// Offline first, then the public demo's refusal of a POST to the path; none when it may go.
std::optional<QString> supportWriteBlock(const AppState &state, const QString &path);

// The bytes as a multipart "file" part under the name (content type from its extension),
// answered by the stored attachment.
QCoro::Task<SupportAttachment> uploadSupportAttachment(AppState &state, QByteArray bytes,
                                                       QString fileName);

} // namespace kordal
