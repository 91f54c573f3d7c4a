#!/bin/bash
# Checks that nothing outside core/ writes the run's state: the simulated
# instant and its pace (SimClock, RunPace), where the bodies stand and their
# anomalies now (BodyTable.helio_au, screen_xyz, mean_anomaly_deg,
# ecc_anomaly), and the closest-approach pair with its closest approach
# (pair_count, pair_body, closest_km). The windows tell the run model
# (core/run.h) what the user chose, and the model writes them.
# Prints every write found and exits 1 if there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

state='(SimClock\.[a-z_]+|RunPace\.[a-z_]+|BodyTable\.(helio_au|screen_xyz|mean_anomaly_deg|ecc_anomaly)|closest_km|pair_count|pair_body)'
index='(\[[^]]*\])*'
patterns=(
  "\\b${state}${index}\\s*([-+*/]?=[^=]|\\+\\+|--)"  # assignment, increment
  "(\\+\\+|--)\\s*${state}"                           # prefix increment
  "\\bJD2GD2\\([^,]*,[^,]*,[^;]*\\b${state}"           # a date split into it
  "(memcpy|memset|std::copy|std::fill)\\([^;]*\\b${state}"
)
bad=0
for p in "${patterns[@]}"; do
  if grep -rnE --include='*.cpp' --include='*.h' "$p" ui elements table views approach sim startup main.cpp windowmain.cpp; then
    bad=1
  fi
done
[ $bad = 0 ] || echo "the run's state is written outside core/: tell the run model (core/run.h) instead"
exit $bad
