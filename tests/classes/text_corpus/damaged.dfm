object Form1: TForm1
  Caption = 'Gr' +
  Width = 2147483648
  Data = { ABC }
  object Label1: TLabel
end
