#pragma once

#include <cstdint>

namespace lnk {

// Result of one exchange and of one codec step. The ordinals are part of the link's contract.
enum class TError : uint8_t {
    LOGINADMIN = 0,     // login accepted as installer; a section step that transferred its part
    LOGINUSER = 1,      // login answered "user"
    LOGOUT = 2,         // status 0x01/0x80; a section step whose frame failed to go out
    LOGTIMEOUT = 3,     // the login frame failed to go out
    SENDOK = 4,         // a valid reply arrived
    SENDFAULT = 5,      // the request failed to go out (cloud: also an unexpected reply)
    DATACORRUPT = 6,    // status 0x83 or undefined; any other failure of a codec step
    USER_KEYBOARD = 7,  // status 0x81 to a request of step 1
    TELENABLE = 8,      // status 0x82
    INVALID_PACKET = 9, // login answered 0x83 (cloud)
    REPLY = 10,         // no reply or a damaged one: try the same step and part again
};

const char *TErrorName(TError e);

} // namespace lnk
