#!/usr/bin/env bash
# The milling example: a block with a pocket, four bores and a sloped end,
# held in a vise on parallels; three program groups, two machine coordinate
# systems (one turned for the slope's 3+2 finish), milling tools of the kinds
# 1, 2 and 8. See the README's walkthrough.
exec "$(dirname "$0")/../run_example_part.sh" milling bracket.json
