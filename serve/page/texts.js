// The page's words in both languages; the browser's choice decides.
const TEXTS = {
  en: {
    venue: "Room",
    levels: "Levels",
    effects: "Effects",
    modes: "Modes",
    mute: "Mute",
    music: "Music",
    mic: "Microphones",
    effect: "Effect",
    echoA: "Echo A",
    echoB: "Echo B",
    reverb: "Reverb",
    online: "Linked",
    connecting: "Linking…",
    loading: "Loading…",
    offline: "Not linked",
    lost: "No connection to the daemon",
    failed: "The box did not take it",
  },
  zh: {
    venue: "房间",
    levels: "音量",
    effects: "效果",
    modes: "模式",
    mute: "静音",
    music: "音乐",
    mic: "话筒",
    effect: "效果",
    echoA: "回声 A",
    echoB: "回声 B",
    reverb: "混响",
    online: "已联机",
    connecting: "联机中…",
    loading: "读取中…",
    offline: "未联机",
    lost: "与服务断开",
    failed: "设备未接受",
  },
};

export function language(preferred = navigator.languages || [navigator.language]) {
  for (const tag of preferred) {
    const base = String(tag).toLowerCase().split("-")[0];
    if (base in TEXTS) return base;
  }
  return "en";
}

export function texts(lang) {
  return TEXTS[lang] || TEXTS.en;
}
