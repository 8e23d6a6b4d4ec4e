// The phone page: one box at a time, live from the daemon's push channel.
import { language, texts } from "./texts.js";

const lang = language();
const t = texts(lang);
document.documentElement.lang = lang === "zh" ? "zh-CN" : "en";
for (const element of document.querySelectorAll("[data-text]"))
  element.textContent = t[element.dataset.text];

const LEVELS = [
  ["system.volume.music", "music"],
  ["system.volume.mic", "mic"],
  ["system.volume.effect", "effect"],
];
const EFFECTS = [
  ["echo_a.effect.level", "echoA"],
  ["echo_b.effect.level", "echoB"],
  ["reverb.effect.level", "reverb"],
];
const MUTES = ["main.sing.left.mute", "main.sing.right.mute", "main.disco.left.mute", "main.disco.right.mute"];
const GLOBS = ["system.volume.*", "*.effect.level", "main.*.mute"];

const $ = (id) => document.getElementById(id);
let boxes = new Map(); // name -> box
let current = null; // the box on screen
const values = new Map(); // parameter name -> value row
const sliders = new Map(); // parameter name -> {input, output, dragging}

function api(path, options = {}) {
  return fetch(`/api/v1/boxes/${encodeURIComponent(current)}${path}`, {
    headers: { "Content-Type": "application/json" },
    ...options,
  });
}

function showMessage(text) {
  $("message").textContent = text || "";
}

function showLink(state) {
  const link = $("link");
  link.dataset.state = state;
  link.textContent = t[state] || state;
}

function makeSlider(container, [name, label]) {
  const row = document.createElement("div");
  row.className = "level";
  const id = `slider-${name.replaceAll(".", "-")}`;
  row.innerHTML = `<label for="${id}"></label><output for="${id}"></output><input id="${id}" type="range" step="1">`;
  row.querySelector("label").textContent = t[label];
  const input = row.querySelector("input");
  const output = row.querySelector("output");
  const slider = { input, output, dragging: false, sending: false, pending: null };
  input.addEventListener("pointerdown", () => (slider.dragging = true));
  const release = () => (slider.dragging = false);
  input.addEventListener("pointerup", release);
  input.addEventListener("pointercancel", release);
  input.addEventListener("blur", release);
  input.addEventListener("input", () => send(name, slider, Number(input.value)));
  sliders.set(name, slider);
  container.append(row);
}

// One write in flight per slider; the newest value waits for it, so a
// quick drag never queues more than the box can take.
async function send(name, slider, raw) {
  slider.pending = raw;
  if (slider.sending) return;
  slider.sending = true;
  while (slider.pending !== null) {
    const value = slider.pending;
    slider.pending = null;
    const answer = await api(`/params/${name}`, { method: "PUT", body: JSON.stringify({ raw: value }) }).catch(() => null);
    if (!answer || !answer.ok) {
      const error = answer ? (await answer.json()).error : null;
      showMessage(`${t.failed}: ${error ? error.message : t.lost}`);
    } else {
      showMessage("");
    }
  }
  slider.sending = false;
}

function showValue(row) {
  values.set(row.name, row);
  const slider = sliders.get(row.name);
  if (slider) {
    slider.input.min = row.lower;
    slider.input.max = row.upper;
    if (!slider.dragging && !slider.sending) slider.input.value = row.value;
    slider.output.textContent = row.text ?? row.value;
    slider.input.setAttribute("aria-valuetext", row.text ?? String(row.value));
  }
  if (MUTES.includes(row.name)) {
    const muted = MUTES.every((name) => values.get(name)?.value === 1);
    $("mute").setAttribute("aria-pressed", String(muted));
  }
}

function showModes(box) {
  const modes = $("modes");
  modes.replaceChildren();
  (box.system_modes || []).forEach((name, index) => {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = `${index + 1} ${name}`;
    button.setAttribute("aria-pressed", String(box.system_mode === index + 1));
    button.addEventListener("click", async () => {
      const answer = await api(`/modes/${index + 1}/recall`, { method: "POST" }).catch(() => null);
      if (!answer || !answer.ok) showMessage(t.failed);
    });
    modes.append(button);
  });
}

async function loadValues() {
  for (const glob of GLOBS) {
    const answer = await api(`/params?glob=${encodeURIComponent(glob)}`).catch(() => null);
    if (answer && answer.ok) for (const row of (await answer.json()).values) showValue(row);
  }
}

function showBox(box, wasOnline) {
  boxes.set(box.name, box);
  if (box.name !== current) return;
  showLink(box.state);
  showModes(box);
  $("box").hidden = false;
  if (box.state === "online" && !wasOnline) loadValues();
}

function choose(name) {
  current = name;
  values.clear();
  showBox(boxes.get(name), false);
}

function showPicker() {
  const picker = $("picker");
  picker.replaceChildren();
  for (const name of boxes.keys()) picker.append(new Option(name, name));
  $("picker-label").hidden = boxes.size < 2;
  picker.value = current;
}

function connect() {
  const socket = new WebSocket(`${location.protocol === "https:" ? "wss" : "ws"}://${location.host}/api/v1/events`);
  socket.addEventListener("message", (event) => {
    const message = JSON.parse(event.data);
    if (message.type === "hello") {
      boxes = new Map(message.boxes.map((box) => [box.name, box]));
      if (!boxes.has(current)) current = message.boxes[0]?.name ?? null;
      showPicker();
      if (current) choose(current);
    } else if (message.type === "box") {
      const wasOnline = boxes.get(message.box.name)?.state === "online";
      showBox(message.box, wasOnline);
    } else if (message.type === "values" && message.box === current) {
      for (const row of message.values) showValue(row);
    }
  });
  socket.addEventListener("close", () => {
    showLink("lost");
    setTimeout(connect, 2000);
  });
}

for (const level of LEVELS) makeSlider($("levels"), level);
for (const effect of EFFECTS) makeSlider($("effects"), effect);
$("picker").addEventListener("change", (event) => choose(event.target.value));
$("mute").addEventListener("click", async () => {
  const mute = $("mute").getAttribute("aria-pressed") !== "true";
  for (const name of MUTES)
    await api(`/params/${name}`, { method: "PUT", body: JSON.stringify({ raw: mute ? 1 : 0 }) }).catch(() => null);
});
showLink("connecting");
connect();
