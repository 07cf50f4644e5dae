Halmor Machine
  COMPONENT "Part"  
  COMPTYPE "DESIGN"
COMPONENT "Spindle"
COMPTYPE "SPINDLE"
COMPONENT "Vise "A jaw"
COMPTYPE "FIXTURE"
component "Table Top"
comptype "stock"
