"""The cotton series, one row per level in the order a player meets them (see normal.py)."""

from layout import Level

COTTON = [
    Level(0, "cotton_00.json", "Plough the first field of the cotton farm, then park the tractor."),
    Level(1, "cotton_01.json", "Flatten the rough ground with the planer so the cotton can grow."),
    Level(2, "cotton_02.json", "Pass the three gates and sow the cotton seed along every row."),
    Level(3, "cotton_03.json", "Fill up at the pump and water every young cotton plant."),
    Level(4, "cotton_04.json", "Take a trolley of wheat to the mill and drive home."),
    Level(5, "cotton_05_drone.json", "Fly the spraying drone over the cotton to keep the pests away."),
    Level(6, "cotton_06.json", "Fill up, pass the gates and pick the ripe white cotton."),
    Level(7, "cotton_07.json", "Bring the lost cow back to the barn and park the tractor."),
]
