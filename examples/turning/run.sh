#!/usr/bin/env bash
# The turning example: a stepped shaft with a groove and a thread, turned from
# bar stock held in a chuck; three program groups, two machine coordinate
# systems, G-code toolpaths, STL models and turning tools of the kinds 3, 4,
# 5, 301, 302, 401, 501 and 502. See the README's walkthrough.
exec "$(dirname "$0")/../run_example_part.sh" turning shaft.json
