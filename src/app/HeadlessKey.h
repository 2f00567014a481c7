#pragma once

#include <QString>

#include <optional>

// Where a service without a window finds the seller's key when the secret service has none. Never
// an argument (every user sees those in the process list) and never an environment variable (the
// program's children and crash reports inherit those): a file systemd hands over, or a line typed
// or piped in.
namespace HeadlessKey {

enum class Source { SecretService, Credentials, StandardInput };

// The text of `$CREDENTIALS_DIRECTORY/golden_key` (systemd's LoadCredential=), trimmed; none
// without the folder, the file, or a key in it.
std::optional<QString> fromCredentials();
// The first line of standard input, trimmed; none at its end or on a blank line.
std::optional<QString> fromStandardInput();

// The word the start line names the source with.
QString sourceName(Source source);

}  // namespace HeadlessKey
