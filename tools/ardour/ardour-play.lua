-- Random host play in Ardour without a plug-in window, run by ardour7-lua
-- (tools/ardour/run.sh starts it; see there for the options).
--
-- Adds the plug-in to a MIDI track of a new session on the "None (Dummy)"
-- backend, makes random steps as a musician's session would (a host
-- parameter of the sound set to a value on its byte grid, or a host program
-- change), waits, saves the session and compares what Ardour shows on each
-- of the 618 controls of the sound with the sound being edited in the saved
-- state chunk and with the saved slot of the current program (a run agrees
-- when all three are the same), and, told apart, (while the steps allow
-- knowing it) with the sound the steps make.
--
--   ardour7-lua ardour-play.lua key=value ...
--     grid=FILE        the byte grid printed by ardour_play_grid (required)
--     session=DIR      a new session folder (required)
--     seed=N           random seed (1)
--     steps=N          random steps (300)
--     waitMs=N         wait 0..N ms (random) after each step (0)
--     programShare=X   share of the steps that change the program (0.1)
--     via=preset|number|mixed
--                      how a program change is made: the host's program
--                      list (load_preset of "VST3-P:<id>:<nnnn>"), the
--                      "Program No." parameter, or either at random (preset)
--     settleMs=N       wait after the last step before comparing (3000)
--     trace=FILE       write every step there
--
-- Prints "RESULT key=value ..." as its last line.

local opt = { seed = 1, steps = 300, waitMs = 0, programShare = 0.1, via = "preset", settleMs = 3000 }
local numeric = { seed = true, steps = true, waitMs = true, programShare = true, settleMs = true }

for _, a in ipairs (arg) do
	local k, v = a:match ("^([%w_]+)=(.*)$")
	assert (k, "argument not of the form key=value: " .. a)
	opt[k] = numeric[k] and assert (tonumber (v), "not a number: " .. a) or v
end

assert (opt.grid and opt.session, "grid= and session= are required")
local grid = dofile (opt.grid)

local numSound = 618               -- host parameters 0..617: the program's bytes
local programNumberHost = 618      -- "Program No.", the synthesizer's 0..791
local programSize = 1024
local bankHeader = "Vurazer12VarnixBank"
local bankHeaderSize = 29

local function fail (message)
	print ("RESULT seed=" .. opt.seed .. " error=" .. message:gsub ("%s", "_"))
	if Session then close_session () end
	os.exit (2)
end

------------------------------------------------------------------------------
-- The byte grid, as the plug-in computes it in single precision.

local function toFloat (x)
	return string.unpack ("f", string.pack ("f", x))
end

local function roundHalfEven (x)
	local r = math.floor (x + 0.5)
	if r - x == 0.5 and r % 2 == 1 then r = r - 1 end
	return math.tointeger (r)
end

local function hostValueOfByte (h, byte)
	local g = grid[h]
	if g.min < 0 then
		local signed = byte >= 128 and byte - 256 or byte
		return toFloat ((signed - g.min) / (g.max - g.min))
	end
	return math.max (0.0, math.min (1.0, toFloat (byte / g.max)))
end

local function byteOfHostValue (h, value)
	local g = grid[h]
	if g.min < 0 then
		return (g.min + roundHalfEven (toFloat ((g.max - g.min) * value))) & 0xff
	end
	return math.max (g.min, roundHalfEven (toFloat (g.max * value)))
end

-- A host value stands for a byte when it is that byte's value or rounds to it.
local function standsFor (h, value, byte)
	return value == hostValueOfByte (h, byte) or byteOfHostValue (h, value) == byte
end

local function randomGridValue (h)
	local g = grid[h]
	local value = math.random (g.min, g.max)
	if g.min < 0 then value = value & 0xff end
	return hostValueOfByte (h, value)
end

------------------------------------------------------------------------------
-- The saved session's state chunk.

local function base64Decode (text)
	local alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
	local value = {}
	for i = 1, #alphabet do value[alphabet:byte (i)] = i - 1 end

	local out, bits, count = {}, 0, 0
	for i = 1, #text do
		local v = value[text:byte (i)]
		if v then
			bits = (bits << 6) | v
			count = count + 6
			if count >= 8 then
				count = count - 8
				out[#out + 1] = string.char ((bits >> count) & 0xff)
			end
		end
	end
	return table.concat (out)
end

local function sessionFile ()
	local folder = Session:path ()
	if folder:sub (-1) ~= "/" then folder = folder .. "/" end
	return folder .. Session:snap_name () .. ".ardour"
end

-- The plug-in's bank chunk in the saved session: 99 slots, the sound being
-- edited and its host program.
local function savedBank ()
	Session:save_state ("", false, false, false, false, false)
	local f = io.open (sessionFile (), "r")
	if not f then fail ("session file not readable: " .. sessionFile ()) end
	local xml = f:read ("a")
	f:close ()

	for encoded in xml:gmatch ("<chunk>([^<]*)</chunk>") do
		local state = base64Decode (encoded)
		local at = state:find (bankHeader, 1, true)
		if at then
			local slots = at + bankHeaderSize
			local sound = slots + 99 * programSize
			local bank = { slots = {}, sound = {}, program = state:byte (sound + programSize) }
			for s = 0, 98 do
				bank.slots[s] = { state:byte (slots + s * programSize, slots + (s + 1) * programSize - 1) }
			end
			bank.sound = { state:byte (sound, sound + programSize - 1) }
			return bank
		end
	end
	fail ("no state chunk of the plug-in in the session file")
end

-- Lua arrays of bytes are 1-based: byte index p is at [p + 1].
local function byteAt (bytes, p) return bytes[p + 1] end

------------------------------------------------------------------------------
-- The session.

AudioEngine:set_backend ("None (Dummy)", "", "")
if AudioEngine:start (false) ~= 0 then fail ("the Dummy backend did not start") end
if not create_session (opt.session, "play", 48000) then fail ("cannot create the session") end

local tracks = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
                                       ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
                                       true, ARDOUR.PluginInfo (), nil, nil, 1, "Synth",
                                       ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
local track = tracks:front ()
local proc = ARDOUR.LuaAPI.new_plugin (Session, "Tollvane", ARDOUR.PluginType.VST3, "")
if proc:isnil () then fail ("the plug-in is not known to Ardour (scan it first)") end
track:add_processor_by_index (proc, 0, nil, true)

local insert = proc:to_insert ()
local plug = insert:plugin (0)
local uid = plug:unique_id ()

local function control (h)
	return insert:to_automatable ():automation_control (Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, h), false)
end

-- What Ardour shows: the plug-in's parameter as Ardour holds it, and its
-- control (the knob and the automation lane).
local function shown (h)
	local value = ARDOUR.LuaAPI.get_plugin_insert_param (insert, h, false)
	return value, control (h):get_value ()
end

local trace = opt.trace and io.open (opt.trace, "w")
local function log (text)
	if trace then trace:write (text, "\n") end
end

-- Settle, then note what the host program list and the sound start with.
ARDOUR.LuaAPI.usleep (500000)
local start = savedBank ()
log (string.format ("start program %d uid %s", start.program, uid))

------------------------------------------------------------------------------
-- The steps, and the sound they make as far as it can be known (a program
-- chosen through "Program No." comes from the synthesizer's banks, which
-- this script does not know).

local expected = { slots = start.slots, program = start.program, sound = { table.unpack (start.sound) }, known = true }
local lastSet = {}          -- host index -> { step, value }
local lastProgramStep, numProgramChanges = 0, 0

local function programChange (step)
	local program = math.random (0, grid.numPrograms - 1)
	local viaNumber = opt.via == "number" or (opt.via == "mixed" and math.random (2) == 1)

	if viaNumber then
		local number = math.random (0, grid[programNumberHost].max)
		local value = toFloat (number / grid[programNumberHost].max)
		if not ARDOUR.LuaAPI.set_plugin_insert_param (insert, programNumberHost, value) then
			fail ("Program No. refused " .. value)
		end
		expected.known = false
		log (string.format ("%d number %d", step, number))
	else
		local preset = plug:preset_by_uri (string.format ("VST3-P:%s:%04d", uid, program))
		if not preset or not preset.valid then fail ("no host program " .. program) end
		plug:load_preset (preset)
		if program ~= expected.program then
			expected.program = program
			expected.sound = { table.unpack (expected.slots[program]) }
		end
		log (string.format ("%d program %d", step, program))
	end

	lastProgramStep, numProgramChanges = step, numProgramChanges + 1
end

local function parameterEdit (step)
	local h = math.random (0, numSound - 1)
	local value = randomGridValue (h)
	if not ARDOUR.LuaAPI.set_plugin_insert_param (insert, h, value) then
		fail ("parameter " .. h .. " refused " .. value)
	end

	local p = grid[h].byte
	if not standsFor (h, value, byteAt (expected.sound, p)) then
		expected.sound[p + 1] = byteOfHostValue (h, value)
	end

	lastSet[h] = { step = step, value = value }
	log (string.format ("%d set %d %.9g (%s)", step, h, value, grid[h].name))
end

math.randomseed (opt.seed)

for step = 1, opt.steps do
	if math.random () < opt.programShare then
		programChange (step)
	else
		parameterEdit (step)
	end

	if opt.waitMs > 0 then
		ARDOUR.LuaAPI.usleep (math.random (0, opt.waitMs * 1000))
	end
end

ARDOUR.LuaAPI.usleep (opt.settleMs * 1000)

------------------------------------------------------------------------------
-- Compare.

local bank = savedBank ()
local counts = { controlsVsSound = 0, knobsVsParams = 0, slotVsSound = 0, soundVsExpected = 0, controlsVsExpected = 0 }
local details = {}

for h = 0, numSound - 1 do
	local p = grid[h].byte
	local soundByte = byteAt (bank.sound, p)
	local value, knob = shown (h)
	local wrong = {}

	if not standsFor (h, value, soundByte) then
		counts.controlsVsSound = counts.controlsVsSound + 1
		wrong[#wrong + 1] = "controls/sound"
	end
	if toFloat (knob) ~= toFloat (value) then
		counts.knobsVsParams = counts.knobsVsParams + 1
		wrong[#wrong + 1] = "knob/parameter"
	end
	if expected.known then
		local e = byteAt (expected.sound, p)
		if soundByte ~= e and not standsFor (h, hostValueOfByte (h, e), soundByte) then
			counts.soundVsExpected = counts.soundVsExpected + 1
			wrong[#wrong + 1] = "sound/expected"
		end
		if not standsFor (h, value, e) then
			counts.controlsVsExpected = counts.controlsVsExpected + 1
			wrong[#wrong + 1] = "controls/expected"
		end
	end

	if #wrong > 0 then
		local last = lastSet[h]
		details[#details + 1] = string.format ("  %3d %-16s control %.6f (byte %d) knob %.6f sound %d%s%s: %s",
			h, grid[h].name, value, byteOfHostValue (h, value), knob, soundByte,
			expected.known and string.format (" expected %d", byteAt (expected.sound, p)) or "",
			last and string.format (" last set at step %d to %.6f (byte %d)", last.step, last.value, byteOfHostValue (h, last.value)) or " never set",
			table.concat (wrong, ", "))
	end
end

for p = 0, programSize - 1 do
	if byteAt (bank.slots[bank.program], p) ~= byteAt (bank.sound, p) then
		counts.slotVsSound = counts.slotVsSound + 1
	end
end

for _, line in ipairs (details) do print (line) end

-- Agreement: what Ardour shows is the plug-in's sound, and the slot saved.
-- The sound the steps make is told apart: JUCE 7.0.5 takes a host program
-- change at once from the edit controller while Ardour hands the edits made
-- before it over in the next block, so it can also end on those edits.
local ok = counts.controlsVsSound == 0 and counts.slotVsSound == 0 and counts.knobsVsParams == 0
local stepsOk = expected.known and counts.soundVsExpected == 0 and counts.controlsVsExpected == 0
print (string.format ("RESULT seed=%d ok=%d steps=%s controls_vs_sound=%d slot_vs_sound=%d knobs_vs_params=%d sound_vs_expected=%s controls_vs_expected=%s program=%d program_changes=%d last_program_step=%d",
	opt.seed, ok and 1 or 0, expected.known and (stepsOk and 1 or 0) or "-",
	counts.controlsVsSound, counts.slotVsSound, counts.knobsVsParams,
	expected.known and counts.soundVsExpected or "-", expected.known and counts.controlsVsExpected or "-",
	bank.program, numProgramChanges, lastProgramStep))

if trace then trace:close () end
close_session ()
