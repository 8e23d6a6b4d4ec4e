#!/usr/bin/env bash
# check_includes_test.sh CHECK: the include check holds on the sources and
# catches what it is there to catch, each fault in a small tree of its own.
set -euo pipefail
check=$1
sources=$(cd "$(dirname "$0")/../.." && pwd)
"$check" "$sources"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# One fault: the tree holds `file` with `line` and the check must name it.
expect() {
  local file=$1 line=$2 said=$3
  rm -rf "${tree:?}"/*
  mkdir -p "$tree"/{model,link,app/console,app/editors,app/graph,app/window,app/workflows}
  # The known pairs, so that only the fault under test is reported.
  echo '#include "app/console/c.h"' >"$tree/app/graph/g.h"
  echo '#include "app/editors/e.h"' >>"$tree/app/graph/g.h"
  echo '#include "app/window/w.h"' >>"$tree/app/graph/g.h"
  echo '#include "app/workflows/f.h"' >"$tree/app/window/w.h"
  mkdir -p "$(dirname "$tree/$file")"
  echo "$line" >>"$tree/$file"
  local out
  if out=$("$check" "$tree" 2>/dev/null); then
    echo "check_includes_test: $file with $line passed" >&2
    exit 1
  fi
  grep -qF "$said" <<<"$out" || {
    echo "check_includes_test: $file with $line: expected '$said', got: $out" >&2
    exit 1
  }
}

expect model/m.h '#include <QString>' 'a core layer includes Qt'
expect link/l.cpp '#include "presets/p.h"' 'link may not include presets'
expect model/m.h '#include "link/l.h"' 'model may not include link'
expect app/controls/b.h '#include "app/console/c.h"' 'app/controls may not include app/console'
expect app/console/c.h '#include "app/workflows/f.h"' 'app/console may not include app/workflows'
expect sound/s.h '#include "model/m.h"' 'sound/ is in no layer'
echo "check_includes_test: ok"
