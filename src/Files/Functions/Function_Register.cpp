// The function libraries, and binding all of them to the registry.
#include "../Code/Code_ExecString.h"
#include "../Code/Code_Function.h"
#include "../Run/Run_Variables.h"
#include "Function_Action.h"
#include "Function_ActionCollision.h"
#include "Function_External.h"
#include "Function_File.h"
#include "Function_Game.h"
#include "Function_Graphics.h"
#include "Function_Interaction.h"
#include "Function_Math.h"
#include "Function_Misc.h"
#include "Function_Resource.h"
#include "Function_Save.h"
#include "Function_Score.h"
#include "Function_Sound.h"

// One line per library; each declares its table next to its handlers.
std::span<const TFunctionLibrary> Functions_Libraries() {
  // Static storage lets the returned span keep pointing at these rows after the function returns.
  static const TFunctionLibrary kLibraries[] = {
      {"language", Code_ExecuteBindings()},
      {"math", Function_Math_Bindings()},
      {"file", Function_File_Bindings()},
      {"game", Function_Game_Bindings()},
      {"save", Function_Save_Bindings()},
      {"misc", Function_Misc_Bindings()},
      {"external", Function_External_Bindings()},
      {"sound", Function_Sound_Bindings()},
      {"highscores", Score_Bindings()},
      {"action", Function_Action_Bindings()},
      {"resource", Function_Resource_Bindings()},
      {"collision", Function_ActionCollision_Bindings()},
      {"interaction", Function_Interaction_Bindings()},
      {"graphics", Function_Graphics_Bindings()},
  };
  return kLibraries;
}

// The functions of the list that no library binds yet: multiplayer
// sessions. A row moves into its library's table, beside the handler, when
// the function is provided.
constexpr TFunctionNote kNotProvided[] = {
    {"mplay_init_ipx", "sets up an IPX connection; whether it worked"},
    {"mplay_init_tcpip",
     "sets up a TCP/IP connection to addr (a host, with :port when wanted; empty to wait for others); "
     "whether it worked"},
    {"mplay_init_modem",
     "sets up a modem connection with the modem's initstr and the phone number phonenr; whether it worked"},
    {"mplay_init_serial",
     "sets up a serial cable connection (portno, baudrate, stopbits, parity, flow); whether it worked"},
    {"mplay_connect_status", "the kind of connection: 0 none, 1 IPX, 2 TCP/IP, 3 modem, 4 serial"},
    {"mplay_end", "ends the session and the connection"},
    {"mplay_session_mode", "whether a session's host role moves to another player when the host leaves"},
    {"mplay_session_create",
     "creates the session sesname for at most playnumb players (0: no limit), playing as playername; whether "
     "it worked"},
    {"mplay_session_find", "looks for sessions of this game; the number found"},
    {"mplay_session_name", "the name of found session numb"},
    {"mplay_session_join", "joins found session numb, playing as playername; whether it worked"},
    {"mplay_session_status", "0 without a session, 1 as its host, 2 when joined"},
    {"mplay_session_end", "leaves or closes the session"},
    {"mplay_player_find", "looks for the players of the session; the number found"},
    {"mplay_player_name", "the name of found player numb"},
    {"mplay_player_id", "the id of found player numb"},
    {"mplay_data_write", "sets shared value ind (0 to 10000) to val for every player; whether it was sent"},
    {"mplay_data_read", "shared value ind"},
    {"mplay_data_mode", "whether shared values are sent with guaranteed delivery"},
    {"mplay_message_send",
     "sends message id with the value val to player (0: every player); whether it was sent"},
    {"mplay_message_send_guaranteed", "as mplay_message_send, with guaranteed delivery"},
    {"mplay_message_receive", "takes the next message from player (0: any player); whether there was one"},
    {"mplay_message_id", "the id of the message taken last"},
    {"mplay_message_value", "the value of the message taken last"},
    {"mplay_message_player", "the id of the player who sent the message taken last"},
    {"mplay_message_name", "the name of the player who sent the message taken last"},
    {"mplay_message_count", "the number of messages waiting from player (0: any player)"},
    {"mplay_message_clear", "drops the messages waiting from player (0: any player)"},
    {"mplay_ipaddress", "this computer's IP address"},
};

// These rows name functions and describe them but carry no handler.
std::span<const TFunctionNote> Functions_NotProvided() { return kNotProvided; }

// An empty string means both registrations matched; otherwise the function problems come first and
// the variable mismatches after them.
std::string Functions_RegisterAll() {
  std::string problems = Functions_Register(Functions_Libraries());
  // Variables are registered even when the function registration reported problems, so one run
  // shows both lists.
  std::string variables = Variables_Register();
  if (!variables.empty()) {
    // The newline separates the two reports only when both have text, so a variable-only report
    // does not start with an empty line.
    if (!problems.empty()) problems += '\n';
    // The variable report is appended right after the colon, so its own text supplies any
    // separator or line breaks.
    problems += "The built-in variable tables do not match the variable list:" + variables;
  }
  return problems;
}
