#pragma once
// Passwords in the desktop's secret service (QtKeychain, over D-Bus). Never a
// file of its own: without a service that answers, nothing is kept.
// QUINTARO_NO_KEYCHAIN=1 switches the service off (tests, demos).

#include <QString>

#include "app/MainForm.h"

namespace quintaro {

// Blocking calls that wait at most `timeoutMs` for the service; a service
// that does not answer in time counts as unavailable.
SecretRead readSecret(const QString& service, const QString& key, int timeoutMs = 3000);
SecretStatus writeSecret(const QString& service, const QString& key, const std::string& value,
                         int timeoutMs = 3000);

// Binds the controller's TEXT2 seams to the secret service.
void installSecretStore(MainForm& form);

}  // namespace quintaro
