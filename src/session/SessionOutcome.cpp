/*
 * Maps the session's outcome and operation enumerators to fixed English names for the diagnostic
 * log. Each switch returns a string literal, so callers never own or free the result.
 */
#include "session/SessionOutcome.h"

namespace lark {

// Each named outcome returns inside the switch, so control leaves the switch only for a value
// outside the declared enumerators.
const char* toString(SessionOutcome outcome)
{
    switch (outcome) {
    case SessionOutcome::Nothing:
        return "nothing";
    case SessionOutcome::Connected:
        return "connected";
    case SessionOutcome::NotFound:
        return "not found";
    case SessionOutcome::PermissionDenied:
        return "permission denied";
    case SessionOutcome::SettingsNotRead:
        return "settings not read";
    case SessionOutcome::Applied:
        return "applied";
    case SessionOutcome::Refused:
        return "refused";
    case SessionOutcome::WriteUnconfirmed:
        return "write unconfirmed";
    case SessionOutcome::UnreadNotWritten:
        // This is the only outcome whose text states two facts, because the read failed before any
        // write frame went out.
        return "settings unread, nothing written";
    case SessionOutcome::ResetDone:
        return "reset done";
    case SessionOutcome::ResetNotSent:
        return "reset not sent";
    case SessionOutcome::ResetNotConfirmed:
        return "reset not confirmed";
    case SessionOutcome::Unplugged:
        return "unplugged";
    case SessionOutcome::Cancelled:
        return "cancelled";
    }
    // Reached only by a value that is none of the named enumerators, for example one cast from an
    // integer.
    return "unknown";
}

const char* toString(SessionOperation operation)
{
    switch (operation) {
    case SessionOperation::None:
        return "none";
    case SessionOperation::Start:
        return "start";
    case SessionOperation::Arrival:
        return "arrival";
    case SessionOperation::Removal:
        return "removal";
    case SessionOperation::Apply:
        return "apply";
    case SessionOperation::FactoryReset:
        return "factory reset";
    case SessionOperation::ReadAgain:
        return "read again";
    case SessionOperation::MouseEvent:
        return "mouse event";
    }
    // The fallback for operations, reached under the same condition as the one for outcomes.
    return "unknown";
}

}  // namespace lark
