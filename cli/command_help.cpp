/*
 * Maps a command name to its help text through a fixed table that is searched in order. Run in
 * cli.cpp asks for it in two ways: "kdsp help X" and "kdsp X ... --help". Each text is a raw
 * string literal printed exactly as written; since every literal closes on a line of its own, each
 * ends in a newline. A name with no entry (serve, for example) yields nullptr. That makes "kdsp
 * help serve" a usage error, while "kdsp serve --help" reaches the serve command unchanged. Adding
 * a command means an entry here, a branch in Run and a line in the general help text in cli.cpp,
 * all kept in step by hand.
 */
#include "cli/cli.h"

#include <string_view>

namespace kdsp::cli {

namespace {

// One row of the table. The name is a string_view, so comparing it with the caller's string_view
// compares characters, not pointers. The text is a const char* because callers stream it and test
// it for null. Both members are built from literals, so the whole table is a compile-time constant
// with no start-up initialisation.
struct CommandHelpText {
    // Matched exactly and case-sensitively against the first word after kdsp; "Box" or "box "
    // never matches "box".
    std::string_view command;
    // Points at a literal with static storage, so the pointer stays valid for the whole run and
    // may be kept or returned freely.
    const char* text;
};

// Twelve entries with distinct names: value, frame, response, fft, preset, diff, fleet, fit,
// params, devices, measure and box. Should two rows ever share a name, CommandHelp would return
// the first and the later row would never be shown. The texts state limits and defaults that are
// enforced by the commands themselves, such as value kinds 0..28, modes 1..16, mode names of at
// most 20 characters, a 5-second sweep and a maximum boost of 3 dB. Since they are only text, they
// must be edited along with the code whenever those numbers change.
constexpr CommandHelpText Texts[] = {
    {"value", R"(usage: kdsp value format KIND INDEX
       kdsp value parse KIND NUMBER

format  prints the text the console shows for parameter index INDEX of value
        kind KIND (0..28), after limiting INDEX to the kind's range
parse   prints the parameter index of a typed NUMBER, not limited

  kdsp value format 2 204   ->  1000Hz
  kdsp value parse 4 500    ->  101
)"},
    {"frame", R"(usage: kdsp frame write PAGE SLOT VALUE
       kdsp frame read PAGE SLOT VALUE
       kdsp frame decode [--transport serial|tcp|usb] HEX...

write, read  print the 9-byte frame the console sends, as hex
decode       decodes one received block (default transport serial): one line
             PAGE:SLOT=VALUE per stored value, "ack", "status BYTE",
             "device id ID", "password ...", "system code ..."; prints
             "frame lost" and exits 1 when a frame is damaged or cut

  kdsp frame write 30 48 17  ->  F5 C0 06 B7 1E 30 11 00 0B
)"},
    {"response", R"(usage: kdsp response TYPE FREQ Q GAIN

Prints the 463 values of one equaliser band's response on the graph's
frequency grid, in dB with four decimals, one per line. TYPE is the band
type code (1, 2, 3, 100+k, 200+k), FREQ whole hertz, GAIN decibels.
Exits 1 for a crossover of an unknown kind.
)"},
    {"fft", R"(usage: kdsp fft N < pairs

Reads N lines "re im" from standard input and prints their forward FFT, one
line "re im" per bin. Exits 1 when N has a prime factor the transform does
not support.
)"},
    {"preset", R"(usage: kdsp preset dump [--names] FILE
       kdsp preset check FILE
       kdsp preset write FILE < lines
       kdsp preset export FILE [-o OUT.toml] [--date]
       kdsp preset import IN.toml -o OUT

FILE is a whole set-up (.Nddt) or an equaliser file (.EQdt).
dump   prints PAGE:SLOT=VALUE for every value the file loads, or
       NAME = TEXT with --names
check  prints "ok", or why the file cannot be loaded (exit 1)
write  reads PAGE:SLOT=VALUE lines from standard input, applies them over the
       start-up values and writes the file
export writes FILE in readable form (TOML; standard output without -o): one
       table per block, each parameter by name with its text and its range
       in a comment, and a header with kind and program version (the date
       too with --date), so the same values give the same bytes. OUT ends
       in .toml and is never FILE itself
import writes a readable file as OUT (.Nddt or .EQdt); parameters it leaves
       out keep their start-up values. A line with an unknown name or a
       value outside the range refuses the whole file (exit 1): nothing is
       written

  kdsp preset export room1.Nddt -o room1.toml
  kdsp preset import room1.toml -o room1-new.Nddt
)"},
    {"diff", R"(usage: kdsp diff A B [--json]

Prints the parameters A and B hold with different values, grouped by block,
one line "NAME: TEXT-IN-A -> TEXT-IN-B" each; only parameters both hold are
compared. A and B are each a preset file (.Nddt, .EQdt or .toml) or a box:
  tcp:HOST:PORT   serial:DEVICE   usb   a name from the config file's [boxes]
Two boxes are downloaded at once. Exit 0 when equal, 1 when different, 2 on
an error.

  kdsp diff room1.toml tcp:192.168.1.22:8899
)"},
    {"fleet", R"(usage: kdsp fleet HOSTS ACTION [--json]

Runs ACTION on every box listed in HOSTS at once, shows one progress line on
standard error and then a table of box, result and time (with --json an
array of {box, status, result, seconds}, status "done", "differs" or
"failed"). A box that fails never stops the others. Exit 0 when every box is
done (for diff: equal), 1 when any differs, 2 when any failed.

HOSTS holds one "NAME HOST:PORT" line per box (or NAME tcp:HOST:PORT,
serial:DEVICE, usb); '#' starts a comment. A name is letters, digits, '-',
'_' and '.', at most 64 long, and names the backup file: two names equal but
for case, or one box under two names, refuse the file.

ACTION:
  status                 online, the current system and hint modes
  backup DIR             save each box as DIR/NAME.Nddt; DIR is made and
                         checked before any box is linked
  restore FILE           send a .Nddt, .EQdt or .toml file to every box
  set NAME VALUE [NAME VALUE...]
                         write values typed as shown, as kdsp box set
  diff FILE              compare each box with FILE

  kdsp fleet venue.hosts backup backups/
)"},
    {"fit", R"(usage: kdsp fit ROOM.txt --output EQ [OPTIONS]

Fits the bands of one equaliser so that the measured room (a text file of
"Hz dB [degrees]" lines, '*' and '#' comments) comes as close as the box can
bring it to a target, over the fit range. The bands are the box's own:
frequencies from its list, Qs from its Q list, gains on its 0.2 dB steps,
shelves within their slope range, computed with the box's real filters. A
boost into a room null (a dip 6 dB below its octave's average) is never
tried. Prints one NAME = TEXT line per parameter set and the error before and
after on stderr.

  --output EQ          main.left, main.right, surround.left, surround.right,
                       center, sub (with --mode sing|disco, default sing),
                       music.left, music.right, mic1, ... or a full prefix
                       such as main.disco.left
  --target T           flat (default), house, or a file of "Hz dB" lines;
                       only its shape counts, not its level
  --lift DB --corner HZ --tilt DB   the house curve: low end lifted by DB
                       (4) below HZ (120), falling DB per octave (-0.5)
                       above 1 kHz
  --bands N            use at most N bands (default: all the EQ has)
  --keep PRESET        the box's values when it was measured (.Nddt from kdsp
                       box backup, .EQdt or .toml): the bands it sets on this
                       EQ stay, the measurement is taken as heard through
                       them, and only its bypassed and 0 dB bands are fitted;
                       without it, the measurement is taken as made with
                       this EQ flat
  --max-boost DB       highest gain of a band (3)
  --max-cut DB         deepest cut of a band (12)
  --range LOW-HIGH     the fit range in Hz (40-16000)
  --q LOW-HIGH         the Q range of peaking bands (0.4-10)
  --no-shelves         peaking bands only
  -o OUT.toml          also write the bands as a readable preset that
                       kdsp box restore and kdsp fleet restore take

  kdsp fit room.txt --output main.left --target house -o main-left.toml
)"},
    {"params", R"(usage: kdsp params [GLOB] [--json | --markdown]

Lists every parameter of the box (those whose name matches GLOB): name,
store address, kind, range, unit and caption. --markdown writes the table of
docs/parameters.md.

  kdsp params 'music.left.eq.3.*'
)"},
    {"devices", R"(usage: kdsp devices

Searches every place a box may be at once (the box's USB device, the serial
ports, the config file's search_tcp) and prints one line per box that
answers: its address, as --box and KDSP_BOX take it, and its name from the
config file's [boxes]. Exit 1 when none answers.
)"},
    {"measure", R"(usage: kdsp measure [--out DEVICE] [--in DEVICE] [--sweep SECONDS]
                    [--average N] [--smooth 1/N|psy|none] [--level DBFS]
                    [--tail SECONDS] [-o FILE]
       kdsp measure --list-devices

Plays a sine sweep from 10 Hz to 23 kHz on a sound output while recording a
sound input, both at 48 kHz, and prints the response from one to the other
(the room through its speakers and a measurement microphone) as lines of
"Hz dB degrees", 1/48 octave apart from 20 Hz to 20 kHz; the phase is taken
relative to the sound's arrival. With -o the lines go to FILE and a small
plot of third-octave levels to standard output. Nothing is sent to a box.

  --out DEVICE      the output: an id, a description or a unique part of one
                    (default: the system's default output)
  --in DEVICE       the input, likewise
  --sweep SECONDS   the length of a sweep, 0.5 to 60 (default 5)
  --average N       sweeps averaged, 1 to 16 (default 1)
  --smooth S        1/1 to 1/48 octave, psy (1/3 octave at low frequencies
                    narrowing to 1/6, peaks weighing more than dips) or none
                    (default)
  --level DBFS      the sweep's peak, -60 to 0 dB below full scale
                    (default -12)
  --tail SECONDS    recorded after each sweep, 0.5 to 10 (default 2): the
                    sound path's delay and the room's decay must fit
  --list-devices    "output|input ID DESCRIPTION" lines, tab-separated

Exit 1, writing nothing, when a device is missing, stops or will not run at
48 kHz, when the input clips or hears nothing, or when the sweep does not
stand out of the noise.

  kdsp measure --out Speakers --in USB --average 3 --smooth 1/6 -o room.txt
)"},
    {"box", R"(usage: kdsp box [BOX] ACTION

Links to a box, prints progress on standard error, runs ACTION and exits 1
with "Off Line!" and the reason (the box, what failed, what to do) when the
box cannot be reached. get reads only the pages it shows and set none; the
other actions download the whole box first.

BOX:
  --tcp HOST:PORT        the box's network address
  --serial DEVICE        a serial port such as /dev/ttyUSB0
  --usb                  the box's USB HID device
  --box NAME|ADDRESS     a name from the config file's [boxes], or an
                         address: tcp:HOST:PORT, serial:DEVICE or usb
Without one: the box KDSP_BOX names (a name or an address), else the config
file's box, else a search as the console's (USB, the serial ports, then the
config file's search_tcp).

The config file is $XDG_CONFIG_HOME/kdsp/config.toml (~/.config/kdsp/...):
  box = "room1"                     # the box used when none is named
  search_tcp = "192.168.1.21:8899"  # the TCP address a search tries
  serial_ports = ["/dev/ttyUSB0"]   # the ports a search tries (default: all)
  [boxes]
  room1 = "tcp:192.168.1.21:8899"

ACTION:
  info                   device id, the mode lists and the current modes
  modes                  the system and hint mode lists, * at the current one
  dump [--names]         PAGE:SLOT=VALUE of every downloaded value, or
                         NAME = TEXT
  get NAME|GLOB|PAGE:SLOT... [--raw]
                         NAME = TEXT (the index with --raw); a store
                         address prints its number alone
  set NAME VALUE [NAME VALUE...] [--dry-run]
                         write values typed as shown ("3.4dB", "1.2kHz",
                         "12dB Butterworth"); PAGE:SLOT takes 0..65535.
                         Prints NAME = TEXT for each value sent, saying when
                         it went to the box's nearest step; --dry-run prints
                         the same and sends nothing
  recall system|hint N   make mode N (1..16) current
  store system|hint N NAME
                         store the current settings as mode N named NAME (at
                         most 20 ASCII characters); exits 1 with "Save
                         failed!" when the box never confirms it
  backup FILE            save the downloaded values as .Nddt or .EQdt
  restore [--raw] FILE   send a .Nddt, .EQdt or readable .toml file to the
                         box; a .toml file may name only some parameters,
                         and its raw numbers outside a parameter's range
                         go only with --raw

info, modes, dump and get take --json.
)"},
};

} // namespace

// Looks up only the single word it is given. Run passes the command word or the word after "help",
// so CommandHelp("preset") finds the preset text, whereas "preset dump" or an empty view returns
// nullptr. The result needs no freeing and outlives the call.
const char* CommandHelp(std::string_view command) {
    // A linear scan of twelve rows costs nothing against printing the text, so no map or sorting
    // is kept. string_view equality compares length first, so names of different lengths never
    // match by prefix.
    for (const auto& entry : Texts)
        if (entry.command == command)
            return entry.text;
    // Run reads nullptr in two ways. After "help" it prints "no help on 'X'" and returns 2. After
    // a command word it falls through to running the command, which then sees the "--help"
    // argument itself.
    return nullptr;
}

} // namespace kdsp::cli
